#include "panels/script/ScriptPane.h"

#include "editor/ModelFixture.h"
#include "editor/RecordedProject.h"
#include "panels/script/CreationDetails.h"
#include "panels/script/PageReading.h"
#include "panels/script/SceneMenu.h"
#include "panels/script/ShotRow.h"
#include "panels/script/TextLabel.h"
#include "shell/Theme.h"
#include "shell/kit/Appearance.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Motion.h"
#include "shell/kit/PendingPicture.h"
#include "shell/kit/RefreshHub.h"
#include "support/DrawnPictures.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kestrava;

namespace {

// The pane on a real model, shown off screen and kept current by the hub.
class ScriptPaneTest : public ::testing::Test {
protected:
    ScriptPaneTest()
    {
        hub.follow(*fixture);
        pane = std::make_unique<ScriptPane>(*fixture, hub);
        pane->resize(277, 700);
        pane->show();
        settle();
    }

    VudovaModel& model() { return *fixture; }
    const std::vector<DemoStep>& steps() { return model().script().steps; }
    void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void click(QWidget& widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        settle();
    }
    std::vector<QUuid> rowScenes()
    {
        std::vector<QUuid> ids;
        for (const ShotRow* row : pane->rows())
            ids.push_back(row->scene());
        return ids;
    }
    std::vector<QUuid> scriptScenes()
    {
        std::vector<QUuid> ids;
        for (const DemoStep& step : steps())
            ids.push_back(step.id);
        return ids;
    }
    void lock()
    {
        model().setExportState(ExportState::exporting(0.2));
        settle();
        ASSERT_TRUE(model().scriptLocked());
    }

    test::ModelFixture fixture;
    RefreshHub hub;
    std::unique_ptr<ScriptPane> pane;
};

} // namespace

TEST_F(ScriptPaneTest, RowsAreKeptByIdAndFollowTheScriptOrder)
{
    ASSERT_GE(steps().size(), 3u);
    EXPECT_EQ(rowScenes(), scriptScenes());
    EXPECT_EQ(pane->count().text(), QString::number(steps().size()));
    const std::vector<ShotRow*> before = pane->rows();

    model().duplicateStep(steps()[0].id);
    model().moveStep(steps().back().id, 0);
    settle();
    EXPECT_EQ(rowScenes(), scriptScenes());
    // The rows of scenes that stayed are the same widgets.
    for (ShotRow* row : before)
        EXPECT_EQ(pane->row(row->scene()), row);
    for (std::size_t i = 0; i < pane->rows().size(); ++i) {
        const ShotRow& row = *pane->rows()[i];
        EXPECT_EQ(row.numberText().text(), QString::asprintf("%02d", int(i) + 1));
        EXPECT_EQ(row.durationText().text(), QString::asprintf("%.1fs", steps()[i].duration));
        EXPECT_EQ(row.title().text(), model().sceneTitle(steps()[i]));
    }

    const QUuid gone = steps()[1].id;
    model().deleteStep(gone);
    settle();
    EXPECT_EQ(pane->row(gone), nullptr);
    EXPECT_EQ(rowScenes(), scriptScenes());
}

TEST(ScriptPaneRecordedTest, RowPicturesFollowTheFormatThroughUndoAndRedo)
{
    test::RecordedProject project;
    project->setUpPlayback(*project->recording(), true);
    RefreshHub hub;
    hub.follow(*project);
    ScriptPane pane(*project, hub);
    pane.resize(277, 700);
    pane.show();
    const auto pictured = [&] { return project->thumbnails().size() == project->script().steps.size(); };
    ASSERT_TRUE(test::eventually(pictured)) << "the take's pictures, when they come";
    std::vector<StoryboardPicture*> shown;
    for (const ShotRow* row : pane.rows()) {
        shown.push_back(row->findChild<StoryboardPicture*>());
        ASSERT_NE(shown.back(), nullptr);
    }
    ASSERT_TRUE(test::eventually([&] {
        return std::all_of(shown.begin(), shown.end(), [](const QWidget* picture) { return picture->isVisible(); });
    }));
    test::DrawnPictures drawn(shown);
    project->setAspectRatio(AspectRatio::portrait);
    drawn.expect(true);
    EXPECT_TRUE(pictured());
    project->performHistory(false);
    drawn.expect(false);
    project->performHistory(true);
    drawn.expect(true);
}

TEST_F(ScriptPaneTest, AClickSelectsAndASecondClickOpensTheInspectorUnlessLocked)
{
    ShotRow& second = *pane->rows()[1];
    click(second.face());
    EXPECT_EQ(model().selectedStepID(), second.scene());
    EXPECT_FALSE(model().showSceneInspector());
    EXPECT_TRUE(second.face().isChecked());
    EXPECT_TRUE(second.face().accessibleName().endsWith(QStringLiteral(" · Edit scene")));
    click(second.face());
    EXPECT_TRUE(model().showSceneInspector());

    lock();
    ShotRow& third = *pane->rows()[2];
    click(third.face());
    EXPECT_EQ(model().selectedStepID(), second.scene());
    EXPECT_FALSE(pane->addButton().isEnabled());
}

TEST_F(ScriptPaneTest, ADropOnARowMovesTheSceneThereAsOneUndoStep)
{
    const QUuid first = steps().front().id;
    const std::size_t undo = model().history().undoCount();
    ShotRow& last = *pane->rows().back();
    EXPECT_FALSE(last.drop(QStringLiteral("not a scene")));
    EXPECT_TRUE(last.drop(first.toString(QUuid::WithoutBraces)));
    settle();
    EXPECT_EQ(steps().back().id, first);
    EXPECT_EQ(model().history().undoCount(), undo + 1);
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Move Scene"));
    EXPECT_EQ(rowScenes(), scriptScenes());

    lock();
    EXPECT_FALSE(pane->rows().front()->drop(first.toString(QUuid::WithoutBraces)));
    EXPECT_EQ(steps().back().id, first);
}

TEST_F(ScriptPaneTest, AnEmptyScriptShowsThePlaceholderAndTheAddButtonOpensTheNewScene)
{
    while (!steps().empty())
        model().deleteStep(steps().front().id);
    settle();
    EXPECT_TRUE(pane->rows().empty());
    EXPECT_EQ(pane->title().text(), QStringLiteral("Scenes"));
    EXPECT_TRUE(pane->count().isHidden());
    EXPECT_EQ(pane->state().middle, PaneState::Middle::empty);
    EXPECT_EQ(pane->addButton().accessibleName(), QStringLiteral("Add a scene"));

    click(pane->addButton());
    ASSERT_EQ(steps().size(), 1u);
    EXPECT_EQ(model().selectedStepID(), steps().front().id);
    EXPECT_TRUE(model().showSceneInspector());
    EXPECT_EQ(pane->rows().size(), 1u);
}

TEST_F(ScriptPaneTest, WhileAPageIsReadThePaneShowsTheSourceAndTheCreation)
{
    while (!steps().empty())
        model().deleteStep(steps().front().id);
    seam(model()).setProgressLabel(QStringLiteral("Reading the page"));
    settle();
    EXPECT_EQ(pane->title().text(), QStringLiteral("Source"));
    EXPECT_TRUE(pane->pageReading().isVisible());
    EXPECT_TRUE(pane->pageReading().waiting().isVisible());
    EXPECT_TRUE(pane->creationDetails().isVisible());
    EXPECT_EQ(pane->creationDetails().status().text(), QStringLiteral("Product launch"));

    PageOverview overview;
    overview.title = QStringLiteral("Acme");
    for (const char* role : {"heading", "action", "visual", "text"})
        overview.sections.push_back({int(overview.sections.size()), QString::fromLatin1(role) + QStringLiteral(" one"),
            QString::fromLatin1(role), 0, std::nullopt});
    seam(model()).setOverview(overview);
    settle();
    EXPECT_FALSE(pane->pageReading().waiting().isVisible());
    EXPECT_EQ(pane->pageReading().count().text(), QStringLiteral("4 page elements"));
    EXPECT_FALSE(pane->pageReading().summary().isVisible());
    const std::vector<std::pair<QString, QString>> rows = pane->pageReading().elements();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].first, QStringLiteral("textformat"));
    EXPECT_EQ(rows[1].first, QStringLiteral("cursorarrow"));
    EXPECT_EQ(rows[2].first, QStringLiteral("photo"));
    EXPECT_EQ(rows[3].first, QStringLiteral("text.alignleft"));
}

TEST_F(ScriptPaneTest, LockingClosesThePlannerSettingsAndUnlockingLeavesThemClosed)
{
    model().setShowPlannerSettings(true);
    lock();
    EXPECT_FALSE(model().showPlannerSettings());
    model().setExportState(ExportState::idle());
    settle();
    EXPECT_FALSE(model().showPlannerSettings());
}

TEST_F(ScriptPaneTest, SelectingASceneOutOfViewScrollsItIn)
{
    for (int i = 0; i < 12; ++i)
        model().addStep();
    settle();
    pane->resize(277, 300);
    settle();
    QScrollBar& bar = *pane->list().verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    model().selectStep(steps().front().id);
    settle();
    EXPECT_TRUE(test::eventually([&] { return bar.value() == 0; })) << bar.value();
    model().selectStep(steps().back().id);
    settle();
    // The smallest scroll that shows the whole row, reached at the end of the scroll's animation.
    const QRect row = pane->rows().back()->geometry();
    const int shown = row.bottom() + 1 - pane->list().viewport()->height();
    EXPECT_TRUE(test::eventually([&] { return bar.value() == shown; })) << bar.value() << " for " << shown;
}

TEST_F(ScriptPaneTest, TheDescriptionButtonShowsThePromptOfAVideoOffTheSamplePage)
{
    // The sample page has no description to show.
    EXPECT_FALSE(pane->descriptionButton().isVisible());
    DemoScript script = model().script();
    script.url = QUrl(QStringLiteral("https://acme.example/pricing"));
    seam(model()).setScript(script);
    model().setPrompt(QStringLiteral("<b>Show</b> the pricing"));
    settle();
    ASSERT_TRUE(pane->descriptionButton().isVisible());
    EXPECT_EQ(pane->descriptionButton().accessibleName(), QStringLiteral("View video description"));
    click(pane->descriptionButton());
    ASSERT_NE(pane->brief(), nullptr);
    EXPECT_TRUE(pane->brief()->isVisible());
    auto* prompt = pane->brief()->findChild<TextLabel*>(QStringLiteral("prompt"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), QStringLiteral("<b>Show</b> the pricing"));
    EXPECT_EQ(prompt->textFormat(), Qt::PlainText);

    // Long work hides the button and closes the description.
    lock();
    QApplication::processEvents();
    EXPECT_FALSE(pane->descriptionButton().isVisible());
    EXPECT_EQ(pane->brief(), nullptr);
}

TEST_F(ScriptPaneTest, TheSceneMenuShowsDeleteSceneInTheDangerColourInBothAppearances)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::light ? "light" : "dark");
        applyAppearance(appearance);
        QMenu menu;
        SceneMenu::fill(menu, model(), steps().front().id);
        menu.popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        const QImage picture = menu.grab().toImage();
        const auto reddish = [&](const QString& title) {
            for (QAction* action : menu.actions()) {
                if (action->text() != title)
                    continue;
                const QRect row = menu.actionGeometry(action);
                int count = 0;
                for (int y = row.top(); y <= row.bottom(); ++y)
                    for (int x = row.left(); x <= row.right(); ++x) {
                        const QColor c = picture.pixelColor(
                            x * picture.width() / menu.width(), y * picture.height() / menu.height());
                        count += c.red() > c.green() + 60 && c.red() > c.blue() + 60;
                    }
                return count;
            }
            return -1;
        };
        EXPECT_GT(reddish(QStringLiteral("Delete Scene")), 20);
        EXPECT_EQ(reddish(QStringLiteral("Duplicate Scene")), 0);
        menu.close();
    }
    applyAppearance(Appearance::light);
}

TEST_F(ScriptPaneTest, TheSelectedScenesTitleIsPaintedInTheAccentColour)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::light ? "light" : "dark");
        applyAppearance(appearance);
        ShotRow& second = *pane->rows()[1];
        click(second.face());
        ASSERT_TRUE(second.face().isChecked());
        const TextLabel& title = second.title();
        const QImage picture = const_cast<TextLabel&>(title).grab().toImage();
        // The ink of the title's letters: the pixels farthest from the row's own background.
        const QColor background = picture.pixelColor(picture.width() - 1, picture.height() - 1);
        QColor ink = background;
        int farthest = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                const int distance = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue());
                if (distance > farthest) {
                    farthest = distance;
                    ink = c;
                }
            }
        const QColor accent = Theme::accent();
        EXPECT_LT(std::abs(ink.red() - accent.red()) + std::abs(ink.green() - accent.green())
                + std::abs(ink.blue() - accent.blue()),
            60)
            << ink.name().toStdString() << " against " << accent.name().toStdString();
        click(pane->rows()[0]->face());
    }
    applyAppearance(Appearance::light);
}

TEST_F(ScriptPaneTest, ARowsHoverAndSelectionColoursComeInWithTheQuickMotionOrAtOnceWhenReduced)
{
    ShotRow& row = *pane->rows()[2];
    const auto background = [&] { return row.grab().toImage().pixelColor(3, row.height() / 2); };
    const QColor clear = background();
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 6;
    };
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);

    Motion::setReduced(true);
    QApplication::sendEvent(&row, &enter);
    EXPECT_FALSE(near(background(), clear)) << "the hover colour at once";
    QApplication::sendEvent(&row, &leave);
    EXPECT_TRUE(near(background(), clear));
    Motion::setReduced(false);

    QApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(near(background(), clear)) << "the hover colour comes in";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !near(background(), clear); }, 2000));
    const QColor hovered = background();
    QApplication::sendEvent(&row, &leave);
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(background(), clear); }, 2000)) << "and goes";

    click(row.face());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !near(background(), clear) && !near(background(), hovered); }, 2000))
        << "the selection colour comes in";
}

TEST_F(ScriptPaneTest, APictureOfThePaneWaitsForTheSelectionColourToSettle)
{
    ShotRow& first = *pane->rows()[0];
    ShotRow& second = *pane->rows()[1];
    ASSERT_FALSE(PendingPicture::anyIn(*pane));
    model().selectStep(steps()[1].id);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(PendingPicture::anyIn(*pane)) << "both rows are still fading";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !PendingPicture::anyIn(*pane); }, 2000));
    EXPECT_TRUE(second.selected());
    EXPECT_FALSE(first.selected());
}

TEST_F(ScriptPaneTest, ALongSceneTitleTakesAtMostTwoLinesInsideItsRow)
{
    struct Case {
        QString title;
        int lines;
        bool elided;
    };
    const std::vector<Case> cases{
        {QStringLiteral("Intro"), 1, false},
        {QStringLiteral("Compare the plans side by side"), 2, false},
        {QStringLiteral("Open the pricing page, compare the three plans side by side and pick the yearly one"), 2,
            true},
        {QStringLiteral("Rechtsschutzversicherungsgesellschaft"), 2, false},
    };
    const QUuid scene = steps().front().id;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        model().update(scene, false, [&](DemoStep& step) {
            step.action = StepAction::Wait{step.duration};
            step.caption = c.title;
        });
        settle();
        ShotRow& row = *pane->row(scene);
        const TextLabel& title = row.title();
        ASSERT_EQ(title.text(), c.title);
        const QStringList lines = title.shownLines();
        ASSERT_EQ(int(lines.size()), c.lines);
        EXPECT_EQ(lines.back().endsWith(QChar(0x2026)), c.elided);
        if (!c.elided) {
            EXPECT_EQ(lines.join(QString()).remove(u' '), QString(c.title).remove(u' '));
        }
        for (const QString& line : lines)
            EXPECT_LE(title.fontMetrics().horizontalAdvance(line), title.contentsRect().width());
        // Every shown line has its full height, inside the row.
        EXPECT_GE(title.height(), c.lines * title.fontMetrics().lineSpacing());
        EXPECT_GE(row.height(), ShotRow::rowHeight);
        EXPECT_GE(row.height(), row.layout()->totalHeightForWidth(row.width()));
        const QRect inRow(title.mapTo(&row, QPoint(0, 0)), title.size());
        EXPECT_TRUE(row.rect().contains(inRow)) << inRow.y() << " " << inRow.height() << " " << row.height();
    }
}

TEST_F(ScriptPaneTest, TheCreationDetailsKeepTheirHeightWhileTheScenesArrive)
{
    const DemoScript written = model().script();
    while (!steps().empty())
        model().deleteStep(steps().front().id);
    model().setPrompt(QStringLiteral("Show how a team invites a colleague, gives them a role and exports the report"));
    seam(model()).setProgressLabel(QStringLiteral("Writing the scenes"));
    settle();
    CreationDetails& details = pane->creationDetails();
    ASSERT_TRUE(details.isVisible());

    // The first scenes come in while the creation goes on, and the request line shows above them.
    seam(model()).setScript(written);
    settle();
    ASSERT_TRUE(details.isVisible());
    ASSERT_TRUE(details.request().isVisible());
    EXPECT_GE(details.height(), details.sizeHint().height());
    EXPECT_GE(details.height(), details.layout()->totalHeightForWidth(details.width()));
    EXPECT_GE(details.request().height(), 2 * details.request().fontMetrics().lineSpacing());
    EXPECT_GE(details.status().height(), details.status().fontMetrics().height());
}
