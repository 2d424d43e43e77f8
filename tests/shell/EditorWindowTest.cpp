#include "editor/ModelFixture.h"
#include "shell/AppMenus.h"
#include "shell/VudovaView.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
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
    EditorWindowTest()
        : view(*fixture, UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {})
    {
        field = new QLineEdit;
        view.setStage(field);
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    VudovaModel& model() { return *fixture; }
    std::size_t scenes() { return model().script().steps.size(); }
    bool enabled(Item item) { return view.menus().action(item).isEnabled(); }

    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Presses the keys on the focused widget (the window when nothing has focus), as the keyboard does.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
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
    EXPECT_NE(field->text(), QStringLiteral("abc")) << "the field's own undo goes first";
    EXPECT_EQ(scenes(), before + 1);
    // A new text leaves the field nothing to undo or redo.
    field->setText(QString());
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

    duplicateFirstScene();
    model().setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("xyz"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("xyz")) << "locked: not the field either";
    field->clearFocus();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scenes(), before + 1) << "locked: not the model";
}

TEST_F(EditorWindowTest, FrameKeysStepThePlayheadEvenInATextField)
{
    model().seek(5);
    field->setFocus();
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(model().playhead(), 5 - 1.0 / double(model().exportSettings().fps));
    model().setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(model().playhead(), 5 - 1.0 / double(model().exportSettings().fps)) << "locked: nothing moves";
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(EditorWindowTest, RecordKeysPassToTheFieldsMenuWhenRecordingCannotStart)
{
    model().setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    EXPECT_FALSE(enabled(Item::record));
    field->setFocus();
    press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model().walkthrough(), nullptr);
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(EditorWindowTest, EscapeLeavesFocusModeThenClosesTheTools)
{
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
    const Item gated[] = {Item::newVideo, Item::openProject, Item::saveProject, Item::saveProjectAs, Item::undo,
        Item::redo, Item::duplicateScene, Item::addZoom, Item::previousFrame, Item::nextFrame};
    for (Item item : gated)
        EXPECT_TRUE(enabled(item)) << int(item);
    EXPECT_FALSE(view.menus().openRecent().isEnabled()) << "no recent projects";
    EXPECT_FALSE(enabled(Item::quickExport)) << "no first cut";

    model().setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    for (Item item : gated)
        EXPECT_FALSE(enabled(item)) << int(item);
    EXPECT_FALSE(enabled(Item::exportVideo));
    EXPECT_FALSE(enabled(Item::split));
    EXPECT_TRUE(enabled(Item::showChooser));
    EXPECT_TRUE(enabled(Item::quit));

    model().setProgressLabel(std::nullopt);
    model().setSelectedStepID(std::nullopt);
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
    const UserDefaults stored(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readOnly);
    EXPECT_EQ(stored.boolean(QStringLiteral("projects.showChooserOnLaunch")), false);
}
