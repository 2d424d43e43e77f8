/*
 * Drives the undo and redo buttons with real mouse clicks against a real model and checks both the
 * buttons and the script's step count. The fixture makes the hub follow the model before it builds
 * the buttons. After each change to the model a test has to call settle() before it reads a
 * button, because the refresh arrives through the event loop.
 */
#include "panels/script/EditHistory.h"

#include "editor/ModelFixture.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

class EditHistoryTest : public ::testing::Test {
protected:
    EditHistoryTest()
    {
        hub.follow(*fixture);
        history = new EditHistory(*fixture, hub, &window);
        field = new QLineEdit(&window);
        field->move(0, 40);
        window.show();
        settle();
    }

    VudovaModel& model() { return *fixture; }
    // The second pass picks up events posted while the first was being handled. It does not wait
    // for background work; opening a file needs its own wait.
    void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void click(QWidget& button)
    {
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
        settle();
    }
    // isVisibleTo asks whether the button would show if the window did, so the result does not
    // depend on the window itself being on screen.
    bool usable(const KitButton& button) { return button.isEnabled() && button.isVisibleTo(&window); }

    test::TempDir dir;
    test::ModelFixture fixture;
    RefreshHub hub;
    // Declared after the fixture and the hub, so the window and its child widgets are destroyed
    // while the model and the hub still exist.
    QWidget window;
    EditHistory* history = nullptr;
    QLineEdit* field = nullptr;
};

} // namespace

TEST_F(EditHistoryTest, TheButtonsFollowTheHistoryAndUndoTheOpenedProject)
{
    EXPECT_FALSE(usable(history->undoButton()));
    EXPECT_FALSE(usable(history->redoButton()));
    EXPECT_EQ(history->undoButton().accessibleName(), QStringLiteral("Undo"));
    EXPECT_EQ(history->undoButton().toolTip(), QStringLiteral("Undo (Ctrl+Z)"));
    EXPECT_EQ(history->redoButton().toolTip(), QStringLiteral("Redo (Ctrl+Shift+Z)"));

    const QString path = dir.file(QStringLiteral("Opened.kestrava"));
    ProjectFile project = model().project();
    // One step fewer makes the opened project recognisable by its count alone: with N steps
    // before, opening gives N - 1, undo N and redo N - 1 again.
    project.script.steps.pop_back();
    project.writeBlocking(path);
    const std::size_t before = model().script().steps.size();
    model().openProject(QUrl::fromLocalFile(path));
    // Opening goes on after the call returns. The step count below then tells a loaded file from
    // one that failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model().fileStatus(); }, 60000));
    settle();
    ASSERT_EQ(model().script().steps.size(), before - 1);
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Open Project"));
    EXPECT_TRUE(usable(history->undoButton()));
    EXPECT_FALSE(usable(history->redoButton()));

    // A focused field with its own typing does not take the button's undo.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("typed"));
    click(history->undoButton());
    EXPECT_EQ(field->text(), QStringLiteral("typed"));
    EXPECT_EQ(model().script().steps.size(), before);
    EXPECT_FALSE(usable(history->undoButton()));
    EXPECT_TRUE(usable(history->redoButton()));
    EXPECT_EQ(model().history().redoName(), QStringLiteral("Open Project"));

    click(history->redoButton());
    EXPECT_EQ(model().script().steps.size(), before - 1);
    // The redo entry was used up by the click above, and a new edit must not bring one back.
    model().duplicateStep(model().script().steps.front().id);
    settle();
    EXPECT_TRUE(usable(history->undoButton()));
    EXPECT_FALSE(usable(history->redoButton()));
}

TEST_F(EditHistoryTest, TheLockDisablesBothButtonsUntilItEnds)
{
    model().duplicateStep(model().script().steps.front().id);
    settle();
    ASSERT_TRUE(usable(history->undoButton()));
    // An export in progress is what locks the editor here; the undo entry stays in the history
    // meanwhile.
    model().setExportState(ExportState::exporting(0.5));
    settle();
    EXPECT_FALSE(usable(history->undoButton()));
    EXPECT_FALSE(usable(history->redoButton()));
    const std::size_t scenes = model().script().steps.size();
    // Qt drops mouse clicks on a disabled widget, so the script must keep its length.
    click(history->undoButton());
    EXPECT_EQ(model().script().steps.size(), scenes);
    model().setExportState(ExportState::idle());
    settle();
    EXPECT_TRUE(usable(history->undoButton()));
}
