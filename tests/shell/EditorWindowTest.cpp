/*
 * Drives a whole editor window by keys, menu actions, rail and top bar, and reads the effect back
 * from the model behind it. A test changes the state through the model, its seam or a click, calls
 * settle so that the widgets catch up, and then compares the two. Setting a progress label through
 * the seam is how most of the tests lock the editor; what stays usable under that lock is checked
 * beside what does not. The settings live in a temporary folder, so no test touches the user's
 * own.
 */
#include "editor/ModelFixture.h"
#include "shell/AppMenus.h"
#include "shell/ModeSwitch.h"
#include "shell/ProjectMenuButton.h"
#include "shell/RailButton.h"
#include "shell/SceneInspector.h"
#include "shell/ToolRail.h"
#include "shell/VudovaBar.h"
#include "shell/VudovaView.h"
#include "shell/kit/Format.h"
#include "shell/kit/KitButton.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Item = AppMenus::Item;

// The editor window on a browserless model, shown off screen, with a text field on its stage.
class EditorWindowTest : public ::testing::Test {
protected:
    // The store is writable because one test reads back what a menu action saved.
    EditorWindowTest()
        : view(*fixture, UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {})
    {
        field = new QLineEdit;
        view.setStage(field);
        view.show();
        view.activateWindow();
        // Keyboard focus takes effect in an active window. Without this wait a test could press
        // keys before the field is able to receive them.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    VudovaModel& model() { return *fixture; }
    // The measure for undo and redo in these tests: one duplicated scene raises it by one, and
    // undoing that lowers it again.
    std::size_t scenes() { return model().script().steps.size(); }
    bool enabled(Item item) { return view.menus().action(item).isEnabled(); }

    // Runs the event loop twice, so that work queued during the first pass can still be handled
    // before a test looks at the widgets.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Presses the keys on the focused widget (the window when nothing has focus), as the keyboard does.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Looked up at each press, so a test picks the receiver beforehand with setFocus or
        // clearFocus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &view;
        QTest::keyClick(target, key, modifiers);
        settle();
    }

    // A model edit with an undo step: the first scene duplicated.
    void duplicateFirstScene()
    {
        model().duplicateStep(model().script().steps.front().id);
        settle();
    }

    // The order matters: the view is built from the folder and the fixture, so it has to come
    // after them, and it is destroyed before them.
    test::TempDir dir;
    test::ModelFixture fixture;
    VudovaView view;
    QLineEdit* field = nullptr;
};

} // namespace

TEST_F(EditorWindowTest, OpensAtItsSizeWithTheMenusAndStartsTheModel)
{
    EXPECT_EQ(view.objectName(), QStringLiteral("editor"));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Kestrava"));
    EXPECT_EQ(view.size(), QSize(1440, 900));
    EXPECT_EQ(view.minimumSize(), QSize(1120, 720));
    EXPECT_TRUE(model().didStartEditing());
    EXPECT_EQ(view.menus().action(Item::undo).shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(view.menus().action(Item::record).text(), QString::fromUtf8("Record a Walkthrough…"));
}

TEST_F(EditorWindowTest, UndoKeysEditTheFieldFirstThenTheModelAndNothingWhileLocked)
{
    const std::size_t before = scenes();
    duplicateFirstScene();
    ASSERT_EQ(scenes(), before + 1);

    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("abc"));
    press(Qt::Key_Z, Qt::ControlModifier);
    // Only a change is expected, not a certain text, since how many letters one undo takes back is
    // up to QLineEdit.
    EXPECT_NE(field->text(), QStringLiteral("abc")) << "the field's own undo goes first";
    EXPECT_EQ(scenes(), before + 1);
    // A new text leaves the field nothing to undo or redo.
    field->setText(QString());
    // The same key now passes through the field to the model, and the count drops from before + 1
    // to before. With Shift it rises again.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scenes(), before) << "a field with nothing to undo leaves the key to the model";
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(scenes(), before + 1) << "nor to redo";

    field->clearFocus();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scenes(), before) << "outside a field the model undoes";

    press(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_EQ(scenes(), before) << "other modifiers are let through";

    // A fresh undo step is needed here. Without one the scene count would stay the same even if
    // the lock did not hold.
    duplicateFirstScene();
    seam(model()).setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("xyz"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("xyz")) << "locked: not the field either";
    // Without focus in the field the key goes to the window, so the lock is tested on both routes.
    field->clearFocus();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scenes(), before + 1) << "locked: not the model";
}

TEST_F(EditorWindowTest, FrameKeysStepThePlayheadEvenInATextField)
{
    // Starts away from zero to leave room for a step back. At 30 frames a second, for example, the
    // playhead would land near 4.967.
    model().seek(5);
    field->setFocus();
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(model().playhead(), 5 - 1.0 / double(model().exportSettings().fps));
    seam(model()).setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    // Steps the other way on purpose: if the lock let it through, the playhead would return to 5
    // and the next check would fail.
    press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(model().playhead(), 5 - 1.0 / double(model().exportSettings().fps)) << "locked: nothing moves";
    // Neither press may leave text behind in the field that had the focus.
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(EditorWindowTest, RecordKeysPassToTheFieldsMenuWhenRecordingCannotStart)
{
    seam(model()).setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    EXPECT_FALSE(enabled(Item::record));
    field->setFocus();
    press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // The key must start no session, and it must not end up as text in the field either.
    EXPECT_EQ(model().walkthrough(), nullptr);
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(EditorWindowTest, EscapeLeavesFocusModeThenClosesTheTools)
{
    // Both are on at once, so the first Escape has two things it could close. It takes focus mode
    // and leaves the motion tool for the second press.
    model().setFocusMode(true);
    model().setShowMotion(true);
    settle();
    press(Qt::Key_Escape);
    EXPECT_FALSE(model().focusMode());
    EXPECT_TRUE(model().showMotion());
    press(Qt::Key_Escape);
    EXPECT_FALSE(model().showMotion());
}

TEST_F(EditorWindowTest, MenuStatesFollowTheGate)
{
    // Items that are enabled in a fresh window and disabled under the lock. The same list is
    // walked in both states, so an item added here has to satisfy both.
    const Item gated[] = {Item::newVideo, Item::openProject, Item::saveProject, Item::saveProjectAs, Item::undo,
        Item::redo, Item::duplicateScene, Item::addZoom, Item::previousFrame, Item::nextFrame};
    for (Item item : gated)
        EXPECT_TRUE(enabled(item)) << int(item);
    // These two are off before any lock, each for its own reason, and so they stay out of the
    // list.
    EXPECT_FALSE(view.menus().openRecent().isEnabled()) << "no recent projects";
    EXPECT_FALSE(enabled(Item::quickExport)) << "no first cut";

    seam(model()).setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    for (Item item : gated)
        EXPECT_FALSE(enabled(item)) << int(item);
    EXPECT_FALSE(enabled(Item::exportVideo));
    EXPECT_FALSE(enabled(Item::split));
    // Showing the chooser and quitting stay possible while the editor is locked.
    EXPECT_TRUE(enabled(Item::showChooser));
    EXPECT_TRUE(enabled(Item::quit));

    // The lock is lifted and the selection cleared together. New video being enabled shows that
    // the gate is open, which leaves the missing scene as the reason for the other two.
    seam(model()).setProgressLabel(std::nullopt);
    seam(model()).setSelectedStepID(std::nullopt);
    settle();
    EXPECT_TRUE(enabled(Item::newVideo));
    EXPECT_FALSE(enabled(Item::duplicateScene)) << "no scene selected";
    EXPECT_FALSE(enabled(Item::addZoom));
}

TEST_F(EditorWindowTest, TheChooserToggleIsStored)
{
    QAction& chooser = view.menus().action(Item::showChooser);
    EXPECT_TRUE(chooser.isChecked()) << "absent reads as shown";
    chooser.trigger();
    // Read through a second store on the same file, not through the one the window holds.
    const UserDefaults stored(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readOnly);
    EXPECT_EQ(stored.boolean(QStringLiteral("projects.showChooserOnLaunch")), false);
}

TEST_F(EditorWindowTest, TheRailOpensOneToolAtATimeAndFollowsTheGate)
{
    using Button = ToolRail::Button;
    ToolRail& rail = view.rail();
    rail.button(Button::motion).click();
    settle();
    EXPECT_TRUE(model().showMotion());
    EXPECT_TRUE(rail.button(Button::motion).isActive());
    rail.button(Button::style).click();
    settle();
    EXPECT_FALSE(model().showMotion()) << "opening one tool closes the others";
    EXPECT_TRUE(model().inspectorOpen());
    rail.button(Button::style).click();
    settle();
    EXPECT_FALSE(model().inspectorOpen()) << "clicking the open tool closes it";

    // The style tool was closed just above, so these keys begin with no tool open. The second
    // shortcut also shows that keys keep to one tool at a time.
    press(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(model().showMotion()) << "the keys act like clicks";
    press(Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(model().showMotion());
    EXPECT_TRUE(model().inspectorOpen());

    // The inspector is still open from the last shortcut, and it has to survive both of these
    // clicks.
    rail.button(Button::voice).click();
    rail.button(Button::models).click();
    settle();
    EXPECT_TRUE(model().showVoiceSettings());
    EXPECT_TRUE(model().showPlannerSettings());
    EXPECT_TRUE(model().inspectorOpen()) << "the settings buttons leave the tools alone";

    // The label names the look that a click brings, not the present one: once graphite is on, it
    // reads Silver. The button is also not marked active then, unlike the motion button when its
    // tool is open.
    EXPECT_EQ(rail.button(Button::appearance).text(), QStringLiteral("Graphite"));
    rail.button(Button::appearance).click();
    settle();
    EXPECT_TRUE(model().graphite());
    EXPECT_EQ(rail.button(Button::appearance).text(), QStringLiteral("Silver"));
    EXPECT_FALSE(rail.button(Button::appearance).isActive());

    seam(model()).setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    EXPECT_FALSE(rail.isEnabled()) << "every rail button is disabled while locked";
    // Motion is closed at this point, so a shortcut that slipped past the lock would open it.
    press(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(model().showMotion());
}

TEST_F(EditorWindowTest, TheSceneToolAndInspectorFollowTheSelection)
{
    using Button = ToolRail::Button;
    const QUuid first = model().script().steps.front().id;
    model().selectStep(first);
    settle();
    view.rail().button(Button::scene).click();
    settle();
    EXPECT_TRUE(model().showSceneInspector());
    SceneInspector& inspector = view.sceneInspector();
    EXPECT_TRUE(inspector.isVisible());
    EXPECT_EQ(inspector.shownStep(), first);

    const QUuid second = model().script().steps.at(1).id;
    // The tool stays open during this change; the inspector has to switch to the new scene by
    // itself.
    model().selectStep(second);
    settle();
    EXPECT_EQ(inspector.shownStep(), second);

    // Losing the selection empties the inspector and shows a hint in place of a scene, while the
    // button on the rail is disabled.
    seam(model()).setSelectedStepID(std::nullopt);
    settle();
    EXPECT_EQ(inspector.shownStep(), std::nullopt);
    ASSERT_NE(inspector.findChild<QLabel*>(QStringLiteral("emptyTitle")), nullptr);
    EXPECT_EQ(inspector.findChild<QLabel*>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("Select a scene"));
    EXPECT_FALSE(view.rail().button(Button::scene).isEnabled()) << "no scene to inspect";
}

TEST_F(EditorWindowTest, TheTopBarShowsTheProjectAndFollowsTheGate)
{
    VudovaBar& bar = view.bar();
    EXPECT_EQ(bar.projectButton().text(), model().title());
    EXPECT_EQ(bar.projectButton().changed(), model().hasChanges());
    duplicateFirstScene();
    EXPECT_TRUE(bar.projectButton().changed()) << "the unsaved-changes dot";
    // A file status takes the place of the project's title and closes the gate for the three
    // buttons below.
    seam(model()).setFileStatus(QStringLiteral("Saving project…"));
    settle();
    EXPECT_EQ(bar.projectButton().text(), QStringLiteral("Saving project…"));
    EXPECT_FALSE(bar.recordButton().isEnabled());
    EXPECT_FALSE(bar.newVideoButton().isEnabled());
    EXPECT_FALSE(bar.exportButton().isEnabled());
    // The status has to go first, as it would keep the export button disabled. The state holds a
    // fraction and the button shows whole percents, so 0.42 becomes 42.
    seam(model()).setFileStatus(std::nullopt);
    model().setExportState(ExportState::exporting(0.42));
    settle();
    EXPECT_TRUE(bar.exportButton().isEnabled()) << "an export can be looked at while it runs";
    EXPECT_EQ(bar.exportButton().text(), Format::percent(42));
    EXPECT_TRUE(bar.exportButton().busy()) << "a spinner beside the percentage";
    bar.exportButton().click();
    EXPECT_TRUE(model().showExport());
    // The click opens the export view but must not start the export afresh, so the state is still
    // 0.42.
    EXPECT_EQ(model().exportState(), ExportState::exporting(0.42)) << "a running export keeps its progress";

    const ModeSwitch& modes = bar.modeSwitch();
    EXPECT_TRUE(modes.isVisible());
    EXPECT_EQ(modes.segment(EditorMode::review).isAvailable(), model().recording().has_value());
}
