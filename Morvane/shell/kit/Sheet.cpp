/*
 * Handles Return and Enter itself and lets `closeBlocked` veto both `reject` and a close event
 * before QDialog acts on them.
 */
#include "shell/kit/Sheet.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>

#include <utility>

namespace kestrava {

Sheet::Sheet(QWidget* window)
    : QDialog(window)
{
    setWindowModality(Qt::WindowModal);
    // The sheet deletes itself once closed, so a pointer kept to it must be a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
}

void Sheet::setDefaultButton(QAbstractButton* button)
{
    defaultButton_ = button;
}

void Sheet::setCloseBlocked(std::function<bool()> blocked)
{
    blocked_ = std::move(blocked);
}

void Sheet::reject()
{
    if (closeBlocked())
        return;
    QDialog::reject();
}

void Sheet::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, which must not count as a held key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        if (defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisible())
            defaultButton_->click();
        // Accepted even if nothing was clicked, so QDialog does not press a default button of its
        // own.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Sheet::closeEvent(QCloseEvent* event)
{
    if (closeBlocked()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace kestrava
