/*
 * Intercepts a few editor keys ahead of the focused widget and turns them into model commands.
 * Each key arrives twice, first as a shortcut override and then as a press; eventFilter() claims
 * both but acts on the press alone. keyOf() names the key from the actions' current shortcuts, and
 * take() decides whether it is claimed and what it runs.
 */
#include "shell/KeyFilter.h"

#include "editor/VudovaModel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kestrava {

namespace {

// Other flags, such as the one for the number pad, are masked out so that they can't spoil a
// match.
constexpr Qt::KeyboardModifiers keyModifiers
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Matches single-combination shortcuts only; a missing action or an empty shortcut matches
// nothing.
bool matches(const QAction* action, QKeyCombination pressed)
{
    if (!action)
        return false;
    const QKeySequence keys = action->shortcut();
    return keys.count() == 1 && keys[0] == pressed;
}

// The focused text field's own undo or redo, when it has one to do.
bool fieldHistory(bool redo)
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus); line && !line->isReadOnly()) {
        // With nothing left to undo in the field, false sends the key on to the model's history.
        if (redo ? !line->isRedoAvailable() : !line->isUndoAvailable())
            return false;
        redo ? line->redo() : line->undo();
        return true;
    }
    QTextDocument* document = nullptr;
    if (auto* text = qobject_cast<QTextEdit*>(focus); text && !text->isReadOnly())
        document = text->document();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus); plain && !plain->isReadOnly())
        document = plain->document();
    if (!document || (redo ? !document->isRedoAvailable() : !document->isUndoAvailable()))
        return false;
    redo ? document->redo() : document->undo();
    return true;
}

} // namespace

KeyFilter::KeyFilter(VudovaModel& model, Actions actions, QObject* parent)
    : QObject(parent)
    , model_(&model)
    , actions_(actions)
{
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Accepting the override makes Qt deliver the key as an ordinary press instead of firing the
    // shortcut, so the command can't run twice.
    const bool override = event->type() == QEvent::ShortcutOverride;
    // A press reaches the window and then its focused widget: it is taken at the widget.
    if (!(override || (event->type() == QEvent::KeyPress && watched->isWidgetType())))
        return false;
    if (!model_ || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    QAction* frame = nullptr;
    const Key which = keyOf(key, &frame);
    if (which == Key::none || !take(which, frame, key, !override))
        return false;
    // Reached only for a claimed key; an unclaimed one has returned false and goes its usual way.
    event->accept();
    return true;
}

KeyFilter::Key KeyFilter::keyOf(const QKeyEvent& event, QAction** frame) const
{
    const QKeyCombination pressed(event.modifiers() & keyModifiers, Qt::Key(event.key()));
    if (matches(actions_.record, pressed))
        return Key::record;
    if (matches(actions_.undo, pressed))
        return Key::undo;
    if (matches(actions_.redo, pressed))
        return Key::redo;
    for (QAction* action : {actions_.previousFrame, actions_.nextFrame})
        if (matches(action, pressed)) {
            *frame = action;
            // The matching action is handed back as well, since both frame keys share this one
            // value.
            return Key::frame;
        }
    return Key::none;
}

bool KeyFilter::take(Key key, QAction* frame, const QKeyEvent& event, bool act)
{
    VudovaModel& model = *model_;
    switch (key) {
    case Key::none:
        return false;
    case Key::record:
        if (!model.canRecordCommand())
            return false;
        // A held key is still claimed but runs nothing, so it can't start a recording and then
        // stop it again.
        if (act && !event.isAutoRepeat())
            model.recordCommand();
        return true;
    case Key::undo:
    case Key::redo:
        // The lock is tested first, so a locked document leaves the text field's history alone
        // too.
        if (act && !model.scriptLocked() && !fieldHistory(key == Key::redo))
            model.performHistory(key == Key::redo);
        return true;
    case Key::frame:
        if (act && frame->isEnabled())
            frame->trigger();
        // Claimed even when the action is disabled, which keeps the key from the focused widget.
        return true;
    }
    return false;
}

} // namespace kestrava
