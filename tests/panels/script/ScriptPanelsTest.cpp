/*
 * Drives a VudovaView with the script panels installed and checks what its widgets show. The tests
 * change the model, directly or through the seam, handle the pending events with settle(), then
 * look at visibility, text or geometry. Widgets are looked up with findChild, so the panels have
 * to be installed before a test body runs, which the fixture's constructor sees to. Clicks and
 * typed text also go the other way, from a widget back to the model.
 */
#include "panels/script/ScriptPanels.h"

#include "base/Text.h"
#include "editor/ModelFixture.h"
#include "model/ProjectFile.h"
#include "model/SampleProject.h"
#include "panels/script/CreationDetails.h"
#include "panels/script/EditHistory.h"
#include "panels/script/PromptField.h"
#include "panels/script/RecordingPath.h"
#include "panels/script/ScriptPane.h"
#include "panels/script/StepEditor.h"
#include "panels/script/StepField.h"
#include "panels/script/TextLabel.h"
#include "shell/SceneInspector.h"
#include "shell/VudovaBar.h"
#include "shell/VudovaView.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Motion.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kestrava;

namespace {

// The editor window with the script panels in place.
class ScriptPanelsTest : public ::testing::Test {
protected:
    // The settings file lives in the temporary directory, so a run neither reads nor changes
    // settings stored elsewhere. The panels are installed before the window is shown, and the
    // first settle() lets the initial layout finish before a test measures it.
    ScriptPanelsTest()
        : view(*fixture, UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {})
    {
        ScriptPanels::install(view);
        view.show();
        settle();
    }

    VudovaModel& model() { return *fixture; }
    // The second round handles events that were only queued while the first one ran, such as a
    // layout that follows a refresh.
    void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // The order of these members matters: the view is built from the fixture's model and a path in
    // the directory, so it has to come last. Destruction runs in reverse, so the view goes while
    // both still exist.
    test::TempDir dir;
    test::ModelFixture fixture;
    VudovaView view;
};

} // namespace

TEST_F(ScriptPanelsTest, ThePanelsTakeTheirPlacesAndThePathStandsInForTheTimelineWhileScenesAreWritten)
{
    auto* pane = view.findChild<ScriptPane*>();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_NE(view.bar().findChild<EditHistory*>(), nullptr);
    auto* path = view.findChild<RecordingPath*>();
    ASSERT_NE(path, nullptr);
    // With no progress label set, the path exists but stays hidden.
    EXPECT_FALSE(path->isVisible());

    // The inline editor of the selected scene.
    model().openEditor(model().script().steps.front().id);
    settle();
    auto* inlined = view.sceneInspector().findChild<StepEditor*>();
    ASSERT_NE(inlined, nullptr);
    EXPECT_EQ(inlined->id(), model().script().steps.front().id);
    // Closing goes through the editor's own button, so the check below covers the way from the
    // widget back to the model.
    inlined->closeButton().click();
    settle();
    EXPECT_FALSE(model().showSceneInspector());

    // Deleting the front scene until none is left avoids holding an iterator or index into a list
    // that changes with each call.
    while (!model().script().steps.empty())
        model().deleteStep(model().script().steps.front().id);
    seam(model()).setProgressLabel(QStringLiteral("Reading the page"));
    settle();
    EXPECT_TRUE(path->isVisible());
    // Four stages means the Narrate stage is left out; with it there would be five.
    ASSERT_EQ(path->shown().size(), 4u);
    EXPECT_EQ(path->shown().front().state, RecordingPath::State::inProgress);
    // Even an empty overview counts as a page that was read: the first stage completes and the
    // second takes over as the one in progress.
    seam(model()).setOverview(PageOverview{});
    settle();
    EXPECT_EQ(path->shown().front().state, RecordingPath::State::complete);
    EXPECT_EQ(path->shown()[1].state, RecordingPath::State::inProgress);

    seam(model()).setProgressLabel(std::nullopt);
    settle();
    EXPECT_FALSE(path->isVisible());
}

TEST_F(ScriptPanelsTest, ARecordingRunShowsItsTimeAtTheFootOfThePane)
{
    auto* pane = view.findChild<ScriptPane*>();
    ASSERT_NE(pane, nullptr);
    CreationDetails& details = pane->creationDetails();
    EXPECT_FALSE(details.isVisible());
    model().setRunState(RunState::running());
    // 75.34 seconds is one minute and 15.34 seconds, shown below with one decimal as 01:15.3.
    seam(model()).setPlayhead(75.34);
    settle();
    EXPECT_TRUE(details.isVisible());
    EXPECT_EQ(details.status().text(), QStringLiteral("Recording"));
    EXPECT_EQ(details.trailing().text(), QStringLiteral("01:15.3"));
    EXPECT_TRUE(details.request().isVisible());
    EXPECT_EQ(details.request().text(), model().prompt());
    // A failed run hides the details again, just as before the run began.
    model().setRunState(RunState::failed(QStringLiteral("The page went away.")));
    settle();
    EXPECT_FALSE(details.isVisible());
}

TEST_F(ScriptPanelsTest, TheSceneInspectorHoldsItsEditorAtTheTopAsWideAsItsViewport)
{
    // This setting is static and not tied to the window, so it would carry over into later tests
    // if the end of this one did not switch it back.
    Motion::setReduced(true);
    model().openEditor(model().script().steps.front().id);
    for (const QSize size : {QSize(1440, 900), QSize(1120, 720)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        settle();
        SceneInspector& inspector = view.sceneInspector();
        auto* editor = inspector.findChild<StepEditor*>();
        ASSERT_NE(editor, nullptr);
        QWidget& viewport = *inspector.viewport();
        ASSERT_TRUE(editor->isVisible());
        // The scroll area fits its content a few turns after the window changes.
        EXPECT_TRUE(test::eventually([&] { return editor->width() == viewport.width(); }))
            << editor->width() << " in " << viewport.width();
        // A scroll bar only when the editor does not fit.
        const int needed = editor->hasHeightForWidth() ? editor->heightForWidth(viewport.width())
                                                       : editor->minimumSizeHint().height();
        // The needed height is taken at the viewport's width, because wrapped content grows taller
        // as it gets narrower. An exact fit needs no scroll bar.
        const bool overflows = needed > viewport.height();
        EXPECT_EQ(inspector.verticalScrollBar()->isVisible(), overflows);
        for (const StepField* field : {&editor->caption(), &editor->voiceover()}) {
            // Mapped into viewport coordinates, since the field sits inside nested widgets.
            // QRect::right() is the last pixel inside, so in a viewport 300 wide it may be 284 at
            // most.
            const QRect box(field->mapTo(&viewport, QPoint(0, 0)), field->size());
            EXPECT_LE(box.right(), viewport.width() - 16) << "the field stays inside the margin";
            // Each label sits right over its field.
            const auto* label = field->findChild<TextLabel*>();
            ASSERT_NE(label, nullptr);
            EXPECT_LE(field->editor().geometry().top() - label->geometry().bottom(), 16);
        }
        const QRect voice(editor->voiceover().mapTo(editor, QPoint(0, 0)), editor->voiceover().size());
        EXPECT_LT(voice.bottom(), editor->sizeHint().height()) << "the column is top-aligned";
    }
    Motion::setReduced(false);
}

// Laying out a long unbroken text used to keep the window busy for minutes: the fields, rows and tooltips
// lay out a part of it, and the document keeps the whole.
TEST_F(ScriptPanelsTest, LongUnbrokenTextsOpenWithoutFreezingTheWindowAndStayWhole)
{
    const QString unbroken(300'000, u'x');
    // Each case pairs the change made to the file with the matching read from the model. The reads
    // run only after the project is opened, so they see the loaded text and not the one set here.
    const struct {
        const char* what;
        std::function<void(ProjectFile&)> make;
        std::function<QString()> stored;
    } cases[] = {
        {"scenario", [&](ProjectFile& file) { file.scenario = unbroken; }, [&] { return model().prompt(); }},
        {"caption",
            [&](ProjectFile& file) {
                // A wait has no target, which leaves the caption as the long text of this scene.
                DemoStep& step = file.script.steps.front();
                step.action = StepAction::Wait{};
                step.caption = unbroken;
            },
            [&] { return model().script().steps.front().caption.value_or(QString()); }},
        {"target", [&](ProjectFile& file) { file.script.steps.front().action = StepAction::Click{unbroken}; },
            [&] { return model().script().steps.front().action.target().value_or(QString()); }},
    };
    for (const auto& item : cases) {
        ProjectFile file;
        file.script = SampleProject::script();
        item.make(file);
        const QString path = dir.file(QString::fromLatin1(item.what) + QStringLiteral(".kestrava"));
        file.writeBlocking(path);
        // Opening is waited for through the file URL. Each case has a file name of its own, so the
        // URL of the project opened before cannot end the wait early.
        model().openProject(QUrl::fromLocalFile(path));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model().fileURL() == QUrl::fromLocalFile(path); }, 20000))
            << item.what;
        model().openEditor(model().script().steps.front().id);

        // A timer queued now fires once the refresh of the opened document is done.
        QElapsedTimer waited;
        // The clock starts before the timer is queued, so it covers all the work done ahead of the
        // timer. The wait allows 10 seconds but the limit is 5: an answer after 7 seconds passes
        // the first check and fails the second.
        waited.start();
        bool answered = false;
        QTimer::singleShot(0, [&answered] { answered = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000)) << item.what;
        EXPECT_LT(waited.elapsed(), 5000) << item.what << ": the window did not answer";
        EXPECT_EQ(item.stored(), unbroken) << item.what;
    }

    // An edit of the shown part keeps the rest of the text.
    auto* prompt = view.findChild<PromptField*>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_LE(prompt->toPlainText().size(), text::shownLimit);
    auto* target = view.sceneInspector().findChild<LineEditor*>();
    ASSERT_NE(target, nullptr);
    EXPECT_LE(target->toPlainText().size(), text::shownLimit);
    // At the start the insertion falls inside the shown part. The model must then hold 300,001
    // characters: the new one followed by the whole old text, including what the field never
    // displayed.
    target->moveCursor(QTextCursor::Start);
    target->insertPlainText(QStringLiteral("#"));
    settle();
    EXPECT_EQ(model().script().steps.front().action.target(), QStringLiteral("#") + unbroken);
}
