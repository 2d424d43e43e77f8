// Typing into the open line editor, the undo and redo keys, and opening a scene's editor.

#include "base/AppInfo.h"
#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"
#include "snapshot/WindowSnapshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

// Replaces the popover's text view's whole text with the argument, as typed input.
Task fillLine(Command& c)
{
    if (!AppInfo::isolatedSession())
        co_return;
    QPlainTextEdit* editor = WindowSnapshot::lineEditor();
    if (!editor) {
        c.print(QStringLiteral("No line editor"));
        co_return;
    }
    QTextCursor cursor = editor->textCursor();
    cursor.select(QTextCursor::Document);
    if (c.argument().isEmpty()) {
        cursor.removeSelectedText();
    } else {
        editor->setTextCursor(cursor);
        QInputMethodEvent typed;
        typed.setCommitString(c.argument());
        QApplication::sendEvent(editor, &typed);
    }
    co_await c.pause(0.3);
}

// Ctrl+Z or Ctrl+Shift+Z, pressed on the main window as the keyboard does.
Task historyKey(Command& c)
{
    QWidget* main = WindowSnapshot::vudovaWindow();
    if (!main)
        co_return;
    QWidget* focused = QApplication::focusWidget();
    QWidget* target = focused && focused->window() == main ? focused : main;
    const bool redo = c.word() == QLatin1String("keyRedo");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier,
        redo ? QStringLiteral("Z") : QStringLiteral("z"));
    QApplication::sendEvent(target, &press);
    co_await c.pause(0.35);
    c.print(
        c.word() + QStringLiteral(": ") + QString::number(c.model().script().steps.size()) + QStringLiteral(" steps"));
}

// Opens the numbered scene's editor, or closes it without a scene.
Task stepEditor(Command& c)
{
    c.model().setEditingStepID(c.scene() ? std::optional<QUuid>(c.scene()->id) : std::nullopt);
    co_await c.pause(0.5);
}

} // namespace

void addScriptPaneCommands(CommandTable& table)
{
    table.add(60, {QStringLiteral("fillLine")}, fillLine);
    table.add(63, {QStringLiteral("keyUndo"), QStringLiteral("keyRedo")}, historyKey);
    table.add(78, {QStringLiteral("stepEditor")}, stepEditor);
}

} // namespace kestrava
