/*
 * Drives the scene editor with real key and mouse events and checks what reaches the model, what
 * the fields show afterwards and how many undo steps result. The fixture puts a StepEditor for the
 * first scene in a shown window; its helpers act on a widget and then run the event loop, so that
 * edits and refreshes are through before a test looks. The last test builds a ScriptPane on the
 * same model and hub and follows the popover editor from opening to deletion of its scene.
 */
#include "panels/script/StepEditor.h"

#include "editor/ModelFixture.h"
#include "panels/script/ScriptPane.h"
#include "panels/script/ShotRow.h"
#include "panels/script/StepField.h"
#include "panels/script/TextLabel.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// The inline editor of the first scene, and the script pane beside it for the popover.
class StepEditorTest : public ::testing::Test {
protected:
    StepEditorTest()
    {
        hub.follow(*fixture);
        id = model().script().steps.front().id;
        editor = new StepEditor(*fixture, hub, id, true, {}, &window);
        window.resize(400, 700);
        window.show();
        // Typing goes through keyboard focus, which a field holds only in the active window.
        window.activateWindow();
        settle();
    }

    VudovaModel& model() { return *fixture; }
    // Looked up by id on each call, because an edit may replace or move the scenes. The scene must
    // still be in the script, and the reference should not be kept across an edit.
    const DemoStep& step()
    {
        return *std::find_if(model().script().steps.begin(), model().script().steps.end(),
            [&](const DemoStep& s) { return s.id == id; });
    }
    void settle()
    {
        // The second pass gives work queued during the first its turn.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    void click(QWidget& button)
    {
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
        settle();
    }
    // Types at the cursor and replaces a selection, so callers select all to overwrite. Settling
    // after each key lets the model's refresh reach the field between letters, which is where a
    // cursor could be lost. The text must be Latin-1.
    void type(LineEditor& field, const QString& text)
    {
        field.setFocus();
        for (const QChar c : text) {
            QTest::keyClick(&field, c.toLatin1());
            settle();
        }
    }
    void choose(StepAction::Kind kind)
    {
        QComboBox& picker = editor->actionPicker();
        // The enum value doubles as the row index, so the picker must list the kinds in enum
        // order. Setting the index in code does not emit activated, which Qt keeps for a user's
        // choice, so it is emitted by hand.
        picker.setCurrentIndex(int(kind));
        Q_EMIT picker.activated(int(kind));
        settle();
    }

    // Members are destroyed in reverse order: the window and the editor inside it go before the
    // hub and the model they were built on.
    test::ModelFixture fixture;
    RefreshHub hub;
    QWidget window;
    QUuid id;
    StepEditor* editor = nullptr;
};

} // namespace

TEST_F(StepEditorTest, TypingInTheMiddleOfACaptionKeepsTheCursorAndMakesOneUndoStep)
{
    model().update(id, false, [](DemoStep& s) { s.caption = QStringLiteral("Sign up"); });
    fixture.clock.advance(1);
    settle();
    // Counted after the caption is set up, so only the typing below is measured.
    const std::size_t undo = model().history().undoCount();
    LineEditor& field = editor->caption().editor();
    EXPECT_EQ(field.toPlainText(), QStringLiteral("Sign up"));
    field.setFocus();
    QTextCursor cursor = field.textCursor();
    // Just behind "Sign". Two letters must leave the cursor at 6; a refresh that set the whole
    // text anew would move it away and scatter the letters.
    cursor.setPosition(4);
    field.setTextCursor(cursor);
    type(field, QStringLiteral("xy"));
    EXPECT_EQ(step().caption, QStringLiteral("Signxy up"));
    EXPECT_EQ(field.textCursor().position(), 6);
    EXPECT_EQ(model().history().undoCount(), undo + 1);
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Edit Step"));

    // Cleared, the caption is gone, in a step of its own.
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    settle();
    // An emptied field stores no caption at all, not an empty string.
    EXPECT_EQ(step().caption, std::nullopt);
    EXPECT_EQ(model().history().undoCount(), undo + 2);
}

TEST_F(StepEditorTest, TheScrollFieldTakesANumberOnTheWayToIt)
{
    choose(StepAction::Kind::scroll);
    ASSERT_TRUE(step().action.is<StepAction::Scroll>());
    EXPECT_TRUE(editor->scrollDistance().isVisible());
    EXPECT_FALSE(editor->target().isVisible());
    LineEditor& field = editor->scrollDistance().editor();
    EXPECT_EQ(field.toPlainText(), QStringLiteral("400"));
    field.setFocus();
    field.selectAll();
    // The first key leaves a lone minus sign, which is no number yet; the field has to keep it for
    // the digits that follow.
    type(field, QStringLiteral("-250"));
    EXPECT_EQ(field.toPlainText(), QStringLiteral("-250"));
    EXPECT_EQ(step().action.as<StepAction::Scroll>()->deltaY, -250);

    field.selectAll();
    type(field, QStringLiteral("12.7"));
    EXPECT_EQ(field.toPlainText(), QStringLiteral("12.7"));
    EXPECT_DOUBLE_EQ(step().action.as<StepAction::Scroll>()->deltaY, 12.7);
    // Leaving the field makes it show the model's value in its own format, without the fraction:
    // 12.7 reads 12, not 13.
    editor->caption().editor().setFocus();
    settle();
    EXPECT_EQ(field.toPlainText(), QStringLiteral("12"));

    // A blank before the number changes nothing.
    field.setFocus();
    field.selectAll();
    type(field, QStringLiteral(" 9"));
    // Still 12.7, so the shortened text shown on leaving the field was not written back either.
    EXPECT_DOUBLE_EQ(step().action.as<StepAction::Scroll>()->deltaY, 12.7);
}

TEST_F(StepEditorTest, KindsShowTheirFieldsAndTheDurationButtonsStepWithinTheirRange)
{
    choose(StepAction::Kind::click);
    editor->target().editor().setFocus();
    type(editor->target().editor(), QStringLiteral("Go"));
    EXPECT_EQ(step().action, StepAction(StepAction::Click{QStringLiteral("Go")}));
    choose(StepAction::Kind::zoom);
    // Changing the kind carries the click's target over and fills in a scale of 1.8.
    EXPECT_EQ(step().action, StepAction(StepAction::Zoom{1.8, QStringLiteral("Go")}));
    EXPECT_TRUE(editor->zoomScale().isVisible());
    EXPECT_EQ(editor->target().editor().accessibleName(), QStringLiteral("Target (optional)"));
    choose(StepAction::Kind::wait);
    EXPECT_FALSE(editor->target().isVisible());
    EXPECT_FALSE(editor->zoomScale().isVisible());

    model().update(id, true, [](DemoStep& s) { s.duration = 2; });
    fixture.clock.advance(1);
    settle();
    const std::size_t undo = model().history().undoCount();
    for (int i = 0; i < 3; ++i)
        click(editor->longerButton());
    // Half a second per click: 2, 2.5, 3, 3.5. The wait's own seconds move along with the scene's
    // duration, and the three clicks share one undo step.
    EXPECT_DOUBLE_EQ(step().duration, 3.5);
    EXPECT_DOUBLE_EQ(step().action.as<StepAction::Wait>()->seconds, 3.5);
    EXPECT_EQ(editor->durationText().text(), QStringLiteral("3.5s"));
    EXPECT_EQ(model().history().undoCount(), undo + 1);
    model().performHistory(false);
    settle();
    EXPECT_DOUBLE_EQ(step().duration, 2);
    EXPECT_EQ(editor->durationText().text(), QStringLiteral("2.0s"));
}

TEST_F(StepEditorTest, ALockedModelRefusesTheEditAndTheFieldShowsItsValueAgain)
{
    model().setExportState(ExportState::exporting(0.3));
    settle();
    LineEditor& field = editor->caption().editor();
    const QString before = field.toPlainText();
    type(field, QStringLiteral("z"));
    EXPECT_EQ(field.toPlainText(), before);
    // A scene without a caption shows an empty field, so both are compared as an empty string.
    EXPECT_EQ(step().caption.value_or(QString()), before);
}

TEST_F(StepEditorTest, TheRowPopoverFollowsTheEditedSceneAndDeletesItsScene)
{
    ScriptPane pane(*fixture, hub);
    pane.resize(277, 600);
    pane.show();
    settle();
    // This reference is used only while the scene exists; after the delete the row is looked up by
    // scene id instead.
    ShotRow& second = *pane.rows()[1];
    const QUuid scene = second.scene();
    model().setEditingStepID(scene);
    settle();
    ASSERT_NE(second.editor(), nullptr);
    EXPECT_TRUE(second.editor()->isVisible());
    second.editor()->close();
    settle();
    // Closing the popover must also clear the model's editing id, so that setting the same id
    // again opens it anew.
    EXPECT_EQ(model().editingStepID(), std::nullopt);

    model().setEditingStepID(scene);
    settle();
    ASSERT_NE(second.editor(), nullptr);
    auto* inside = second.editor()->findChild<StepEditor*>();
    ASSERT_NE(inside, nullptr);
    const std::size_t scenes = model().script().steps.size();
    click(inside->deleteButton());
    EXPECT_EQ(model().script().steps.size(), scenes - 1);
    EXPECT_EQ(pane.row(scene), nullptr);
    EXPECT_EQ(model().editingStepID(), std::nullopt);
}
