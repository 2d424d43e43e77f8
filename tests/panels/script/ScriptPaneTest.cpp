#include "panels/script/ScriptPane.h"

#include "editor/ModelFixture.h"
#include "editor/RecordedProject.h"
#include "panels/script/CreationDetails.h"
#include "panels/script/PageReading.h"
#include "panels/script/ShotRow.h"
#include "panels/script/TextLabel.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "support/DrawnPictures.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"

#include <QApplication>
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
    QTest::qWait(400);
    EXPECT_EQ(bar.value(), 0);
    model().selectStep(steps().back().id);
    settle();
    QTest::qWait(400);
    // The smallest scroll that shows the whole row.
    const QRect row = pane->rows().back()->geometry();
    EXPECT_EQ(bar.value(), row.bottom() + 1 - pane->list().viewport()->height());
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
