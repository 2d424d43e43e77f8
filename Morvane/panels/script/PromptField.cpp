#include "panels/script/PromptField.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace kestrava {

namespace {

constexpr int fewestLines = 2;
constexpr int mostLines = 4;
constexpr int lineGap = 2;

} // namespace

PromptField::PromptField(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFont(Fonts::text(13));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    recolour();
    setFixedHeight(sizeHint().height());
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fitLines();
        Q_EMIT edited(shown_.whole(toPlainText()));
    });
}

void PromptField::sync(const QString& text)
{
    if (shown_.whole(toPlainText()) == text)
        return;
    const QSignalBlocker block(this);
    setPlainText(shown_.show(text));
    moveCursor(QTextCursor::End);
    fitLines();
}

void PromptField::setHint(const QString& hint)
{
    if (hint_ == hint)
        return;
    hint_ = hint;
    setPlaceholderText(hint);
    setAccessibleName(hint);
}

QSize PromptField::sizeHint() const
{
    const int line = fontMetrics().lineSpacing() + lineGap;
    return {120, line * lines_ + 2 * int(frameWidth()) + 2};
}

void PromptField::keyPressEvent(QKeyEvent* event)
{
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && !(event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        Q_EMIT submitted();
        return;
    }
    if (returnKey) {
        // Shift+Return is a plain line break, never a paragraph of its own kind.
        textCursor().insertText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PromptField::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT focusChanged(true);
}

void PromptField::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}

void PromptField::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        recolour();
}

void PromptField::recolour()
{
    QPalette colours = palette();
    const QColor hint = Theme::muted();
    if (colours.color(QPalette::PlaceholderText) == hint && colours.color(QPalette::Text) == Theme::text())
        return;
    colours.setColor(QPalette::PlaceholderText, hint);
    colours.setColor(QPalette::Text, Theme::text());
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
}

void PromptField::fitLines()
{
    // The plain-text layout measures its document in lines, wrapped lines included.
    const int counted = int(document()->documentLayout()->documentSize().height());
    const int lines = std::clamp(counted, fewestLines, mostLines);
    if (lines == lines_)
        return;
    lines_ = lines;
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

} // namespace kestrava
