/*
 * Shows the style inspector's card on the fixture's model and clicks through it, checking the
 * model, the undo name and the card's own state after each action. The model drives what is
 * visible: an editing frame swaps the zoom button for the framing block, and a progress label
 * disables the content. Folding is the exception, kept in a defaults file that outlives a card.
 * Layout and refreshes run in the event loop, so click() settles before it returns.
 */
#include "panels/style/InspectorCard.h"

#include "editor/ModelFixture.h"
#include "panels/style/CaptionStyleRow.h"
#include "panels/style/FramingBlock.h"
#include "panels/style/InspectorSection.h"
#include "panels/style/SliderRow.h"
#include "panels/style/WatermarkControl.h"
#include "shell/kit/BackdropSwatch.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Motion.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Segmented.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

class InspectorCardTest : public ::testing::Test {
protected:
    InspectorCardTest()
    {
        hub.follow(model());
        model().setInspectorOpen(true);
        card = std::make_unique<InspectorCard>(model(), hub, defaults());
        card->resize(270, 1400);
        card->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(card.get()));
        settle();
    }

    VudovaModel& model() { return *fixture; }
    // Opens the same file at each call, so a second card reads what the first one stored.
    UserDefaults defaults()
    {
        return UserDefaults(dir.file(QStringLiteral("defaults.ini")), UserDefaults::Access::readWrite);
    }

    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void click(QAbstractButton& button)
    {
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.width() / 2, button.height() / 2));
        settle();
    }

    // Asks the accessibility state, so it checks what a screen reader is told. A widget without an
    // accessible interface counts as not selected.
    static bool selected(QWidget& widget)
    {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&widget);
        return access && access->state().selected;
    }

    // The directory is declared first and so removed last, after the card whose defaults are
    // stored in it.
    test::TempDir dir;
    test::ModelFixture fixture;
    RefreshHub hub;
    std::unique_ptr<InspectorCard> card;
};

} // namespace

TEST_F(InspectorCardTest, TheSectionsStartOpenAndRememberTheirFoldingAcrossCards)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(card->section(i).isOpen()) << i;
    EXPECT_EQ(card->section(3).header().accessibleName(), QStringLiteral("Cursor"));
    // The flag is shared by the whole process, so it is set back to false before the animated half
    // and before other tests run.
    Motion::setReduced(true);
    click(card->section(3).header());
    EXPECT_FALSE(card->section(3).isOpen());
    EXPECT_FALSE(card->section(3).content().isVisible()) << "at once while motion is reduced";
    Motion::setReduced(false);
    // isOpen() changes with the click, while the content's visibility waits for the animation, so
    // the two disagree for a moment.
    click(card->section(2).header());
    EXPECT_FALSE(card->section(2).isOpen());
    EXPECT_TRUE(card->section(2).content().isVisible()) << "the content fades out first";
    EXPECT_TRUE(test::eventually([&] { return !card->section(2).content().isVisible(); }, 3000));

    // Built while the first card still exists, so the folding must be stored at the click and not
    // when a card is destroyed. This card is not shown, which is why isOpen() is checked and not
    // visibility.
    InspectorCard again(model(), hub, defaults());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(again.section(i).isOpen(), i != 3 && i != 2) << i;
}

TEST_F(InspectorCardTest, TheCameraButtonAddsAZoomWhoseFramingBlockWritesTheRegion)
{
    // Starts from no zooms and no selected scene, the state in which the button has nothing to act
    // on.
    seam(model()).setRegions({});
    seam(model()).setSelectedStepID(std::nullopt);
    settle();
    KitButton& zoom = card->zoomButton();
    EXPECT_EQ(zoom.text(), QStringLiteral("Add zoom to scene"));
    EXPECT_EQ(zoom.symbol(), QStringLiteral("plus.magnifyingglass"));
    EXPECT_FALSE(zoom.isEnabled()) << "no scene to add a zoom to";
    EXPECT_FALSE(card->framingArea().isVisible());

    const DemoStep step = model().script().steps.at(1);
    model().selectStep(step.id);
    model().changeStyle<StyleField::autoZoomScale>(1.8);
    settle();
    ASSERT_TRUE(zoom.isEnabled());
    click(zoom);
    ASSERT_TRUE(model().editingFrame());
    EXPECT_TRUE(card->framingArea().isVisible());
    EXPECT_FALSE(zoom.isVisible()) << "the framing block takes the button's place";
    FramingBlock& block = card->framing();
    // The 0.8 is the automatic scale of 1.8 less 1, softened by the aperture's shorter side. A
    // side of 0.5625 would give 0.8 × 0.75 + 1 = 1.6, shown with one decimal.
    const double shown = 0.8 * std::sqrt(std::min(model().aperture().width(), model().aperture().height())) + 1;
    EXPECT_EQ(block.zoom().valueBox().text(), SliderRow::formatted("%.1f\u00D7", shown));
    EXPECT_TRUE(block.restoreButton().isEnabled()) << "a new zoom is placed by hand";
    // The pauses in this test keep each click a separate undo step.
    fixture.clock.advance(5);
    click(block.restoreButton());
    EXPECT_FALSE(block.restoreButton().isEnabled()) << "automatic scale, recorded focus";

    fixture.clock.advance(5);
    click(block.centerButton());
    EXPECT_EQ(model().undoName(), QStringLiteral("Reframe Zoom"));
    EXPECT_EQ(model().editingFrame()->focus, QPointF(0.5, 0.5));
    EXPECT_TRUE(block.restoreButton().isEnabled());
    fixture.clock.advance(5);
    // Returns to automatic once more, so that the scale proposed next is the sole reason for the
    // restore button to be enabled again.
    click(block.restoreButton());

    fixture.clock.advance(5);
    // Proposed values are rounded to tenths, so 2.46 becomes 2.5. An unset scale would read as 0
    // below and fail the check.
    block.zoom().propose(2.46);
    settle();
    EXPECT_NEAR(model().editingFrame()->scale.value_or(0), 2.5, 1e-9);
    EXPECT_EQ(block.zoom().valueBox().text(), QStringLiteral("2.5\u00D7"));
    EXPECT_TRUE(block.restoreButton().isEnabled());

    // Done ends the framing but keeps the region, so the button now offers to frame it instead of
    // adding another. Remove, further down, deletes the region and leaves framing too.
    click(block.doneButton());
    EXPECT_FALSE(model().editingFrame());
    EXPECT_FALSE(card->framingArea().isVisible());
    ASSERT_TRUE(zoom.isVisible());
    EXPECT_EQ(zoom.text(), QStringLiteral("Frame this zoom"));
    EXPECT_EQ(zoom.symbol(), QStringLiteral("viewfinder"));

    click(zoom);
    ASSERT_TRUE(model().editingFrame());
    click(card->framing().removeButton());
    EXPECT_TRUE(model().regions().empty());
    EXPECT_FALSE(card->framingArea().isVisible());
}

TEST_F(InspectorCardTest, SwatchesCaptionLooksAndTheBrowserFrameWriteOneNamedStepEach)
{
    const BackdropPreset current = model().effectiveBackdrop();
    EXPECT_TRUE(card->swatch(current).selected());
    // Picks a preset that differs from the current one whatever the sample project uses, so the
    // second click is a real change.
    const BackdropPreset other = current == BackdropPreset::tide ? BackdropPreset::dusk : BackdropPreset::tide;
    const std::size_t steps = model().history().undoCount();
    click(card->swatch(current));
    EXPECT_EQ(model().history().undoCount(), steps) << "the effective backdrop again records nothing";
    click(card->swatch(other));
    EXPECT_EQ(model().script().backdropPreset, other);
    EXPECT_EQ(model().undoName(), QStringLiteral("Change Backdrop"));
    EXPECT_TRUE(card->swatch(other).selected());
    EXPECT_FALSE(card->swatch(current).selected());

    // Starts from ink, so that the click on paper changes something whichever look the sample
    // project has.
    model().changeStyle<StyleField::captionStyle>(CaptionStyle::ink);
    settle();
    QAbstractButton& paper = card->captionStyles().button(CaptionStyle::paper);
    EXPECT_EQ(paper.text(), QStringLiteral("Paper"));
    click(paper);
    EXPECT_EQ(model().settings().captionStyle, CaptionStyle::paper);
    EXPECT_EQ(model().undoName(), QStringLiteral("Change Style"));
    EXPECT_TRUE(selected(paper));
    EXPECT_FALSE(selected(card->captionStyles().button(CaptionStyle::ink)));

    Segmented& browser = card->browser();
    // The third segment, index 2, stands for the dark frame.
    click(*browser.segment(2));
    EXPECT_EQ(model().settings().frame, BrowserFrame::dark);
    EXPECT_EQ(browser.selected(), 2);
}

TEST_F(InspectorCardTest, ALockRestsEverythingBelowTheHeaderAndTheCloseButtonStillCloses)
{
    EXPECT_TRUE(card->content().isEnabled());
    // The lock comes after the card is shown, so the card has to react to it while open.
    seam(model()).setProgressLabel(QStringLiteral("Writing the script"));
    settle();
    EXPECT_FALSE(card->content().isEnabled());
    EXPECT_FALSE(card->section(0).header().isEnabled());
    EXPECT_FALSE(card->watermark().isEnabled());
    // In Qt a disabled parent disables its children, so the close button can stay enabled only by
    // lying outside the content.
    EXPECT_TRUE(card->closeButton().isEnabled());
    EXPECT_EQ(card->closeButton().toolTip(), QStringLiteral("Close style inspector"));
    click(card->closeButton());
    EXPECT_FALSE(model().inspectorOpen());
}
