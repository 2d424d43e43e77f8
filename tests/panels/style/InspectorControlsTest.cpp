#include "editor/ModelFixture.h"
#include "panels/style/SliderRow.h"
#include "panels/style/StyleBinding.h"
#include "panels/style/WatermarkControl.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"
#include "shell/kit/Switch.h"
#include "support/ModelSeam.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

class InspectorControlsTest : public ::testing::Test {
protected:
    InspectorControlsTest() { hub.follow(model()); }

    VudovaModel& model() { return *fixture; }

    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Presses the slider's knob, moves the pointer to each of `fractions` of the width, 0.1 s apart, and lets go.
    void drag(Slider& slider, const std::vector<double>& fractions)
    {
        const auto at = [&](double f) { return QPoint(int(std::lround(7 + f * (slider.width() - 14))), 8); };
        const int knob = slider.maximum() > 0 ? slider.value() * 1000 / slider.maximum() : 0;
        QTest::mousePress(&slider, Qt::LeftButton, {}, at(knob / 1000.0));
        for (const double f : fractions) {
            fixture.clock.advance(0.1);
            QTest::mouseMove(&slider, at(f));
        }
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, at(fractions.back()));
    }

    test::ModelFixture fixture;
    RefreshHub hub;
};

} // namespace

TEST_F(InspectorControlsTest, OneSliderDragIsOneMergedStepOnTheGridAndUndoRestoresTheStart)
{
    model().changeStyle<StyleField::autoZoomScale>(1.8);
    fixture.clock.advance(5);
    SliderRow row(
        QStringLiteral("Auto zoom"), styleBinding<StyleField::autoZoomScale>(model()), 1.4, 2.2, 0.1, "%.1f\u00D7");
    row.resize(270, 24);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    EXPECT_EQ(row.valueBox().text(), QStringLiteral("1.8\u00D7"));
    EXPECT_EQ(row.slider().accessibleName(), QStringLiteral("Auto zoom"));
    const std::size_t before = model().history().undoCount();

    // 1.8 → 2.1 → 1.9 in one motion.
    drag(row.slider(), {0.6, 0.75, 0.875, 0.7, 0.625});
    settle();
    const double stored = model().settings().autoZoomScale;
    EXPECT_NEAR(stored, 1.9, 1e-9);
    EXPECT_NEAR(stored * 10, std::round(stored * 10), 1e-9) << "only values on the 0.1 grid";
    EXPECT_EQ(model().history().undoCount(), before + 1);
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Change Style"));
    EXPECT_EQ(row.valueBox().text(), QStringLiteral("1.9\u00D7"));

    // Another field right after is its own step.
    model().style<StyleField::springSpeed>().set(1.5);
    EXPECT_EQ(model().history().undoCount(), before + 2);
    model().performHistory(false);
    model().performHistory(false);
    row.refresh();
    EXPECT_DOUBLE_EQ(model().settings().autoZoomScale, 1.8);
    EXPECT_EQ(row.valueBox().text(), QStringLiteral("1.8\u00D7"));

    // A proposal between the steps is stored on the grid; the same value again records nothing.
    SliderRow padding(
        QStringLiteral("Padding"), styleBinding<StyleField::canvasPadding>(model()), 0, 108, 4, "%.0f pt");
    fixture.clock.advance(5);
    padding.propose(65.9);
    EXPECT_DOUBLE_EQ(model().settings().canvasPadding, 64);
    EXPECT_EQ(padding.valueBox().text(), QStringLiteral("64 pt"));
    const std::size_t steps = model().history().undoCount();
    fixture.clock.advance(5);
    padding.propose(64.4);
    EXPECT_EQ(model().history().undoCount(), steps);
    padding.propose(66);
    EXPECT_DOUBLE_EQ(model().settings().canvasPadding, 68);
}

TEST_F(InspectorControlsTest, ALockedModelRefusesTheSliderAndTheRowShowsTheOldValue)
{
    SliderRow row(QStringLiteral("Corners"), styleBinding<StyleField::cornerRadius>(model()), 0, 32, 1, "%.0f pt");
    const double corners = model().settings().cornerRadius;
    const std::size_t steps = model().history().undoCount();
    seam(model()).setProgressLabel(QStringLiteral("Writing the script"));
    ASSERT_TRUE(model().scriptLocked());
    row.slider().setValue(row.slider().maximum());
    EXPECT_EQ(model().settings().cornerRadius, corners);
    EXPECT_EQ(model().history().undoCount(), steps);
    EXPECT_EQ(row.valueBox().text(), SliderRow::formatted("%.0f pt", corners));
    EXPECT_NEAR(row.slider().number(), corners, 0.01);
}

TEST_F(InspectorControlsTest, TheWatermarkSwitchRestsOnlyDuringAnExportAndUndoes)
{
    WatermarkControl control(model(), hub);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    EXPECT_EQ(control.toolTip(), QStringLiteral("Place a Kestrava signature at the bottom right of the video."));
    const bool was = model().settings().watermark;
    EXPECT_EQ(control.toggle().isChecked(), was);

    QTest::mouseClick(&control.toggle(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model().settings().watermark, !was);
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Change Style"));
    model().performHistory(false);
    settle();
    EXPECT_EQ(model().settings().watermark, was);
    EXPECT_EQ(control.toggle().isChecked(), was);

    for (const auto& [state, enabled] : std::vector<std::pair<ExportState, bool>>{
             {ExportState::exporting(0.3), false},
             {ExportState::failed(QStringLiteral("Disk full.")), true},
             {ExportState::exporting(0.1), false},
             {ExportState::done(QUrl()), true},
         }) {
        model().setExportState(state);
        settle();
        EXPECT_EQ(control.isEnabled(), enabled);
    }
}
