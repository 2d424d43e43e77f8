/*
 * Provides a labelled text field whose editor grows with its text and separates user edits from
 * updates by the program. Typing fires textChanged, which fits the height and emits edited() with
 * the whole text, and StepField hands that to its callback. sync() goes the other way with signals
 * blocked, so showing a model value never reports an edit.
 */
#include "panels/script/StepField.h"

#include "panels/script/TextLabel.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

constexpr int padding = 9;
constexpr double radius = 8;
constexpr int maxLines = 4;

} // namespace

LineEditor::LineEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFont(Fonts::text(13));
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The space around the text comes from StepField's layout, and fitHeight() counts on there
    // being no margin here.
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fitHeight();
        // The view may hold just the first part of a long text, so the whole is put together
        // before it is reported.
        Q_EMIT edited(shown_.whole(toPlainText()));
    });
    fitHeight();
}

void LineEditor::sync(const QString& text)
{
    // Returning early matters while the user types: setPlainText() would reset the cursor and the
    // undo history on each refresh.
    if (shown_.whole(toPlainText()) == text)
        return;
    const QSignalBlocker blocker(this);
    const int position = textCursor().position();
    const QString showing = shown_.show(text);
    setPlainText(showing);
    QTextCursor cursor = textCursor();
    // The old position is cut to the new length: 12 in a text of 5 characters becomes 5.
    cursor.setPosition(std::min(position, int(showing.size())));
    setTextCursor(cursor);
    // The blocked textChanged would have done this.
    fitHeight();
}

void LineEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ignored, the key goes on to the parent widget instead of being swallowed.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LineEditor::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusLeft();
}

// A new width can wrap the text differently. Setting the height resizes again, and the comparison
// in fitHeight() ends that loop.
void LineEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

// Counts wrapped lines over all blocks, at least one for each. With a line spacing of 16, three
// lines give 3 * 16 + 2 = 50 pixels; six are held at four, giving 66, and the rest scrolls.
void LineEditor::fitHeight()
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    const int shown = std::clamp(lines, 1, maxLines);
    const int height = shown * fontMetrics().lineSpacing() + 2;
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

StepField::StepField(
    const QString& label, const QString& placeholder, std::function<void(const QString&)> changed, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    label_ = new TextLabel(Fonts::text(12, QFont::Medium), Theme::muted);
    label_->setText(label);
    column->addWidget(label_);
    editor_ = new LineEditor;
    editor_->setPlaceholderText(placeholder);
    editor_->setAccessibleName(label);
    auto* box = new QVBoxLayout;
    box->setContentsMargins(padding, padding, padding, padding);
    box->addWidget(editor_);
    column->addLayout(box);
    // `changed` is called without a check, so it must hold a function.
    connect(editor_, &LineEditor::edited, this, [changed = std::move(changed)](const QString& text) { changed(text); });
}

void StepField::setLabel(const QString& label)
{
    label_->display(label);
    if (editor_->accessibleName() != label)
        editor_->setAccessibleName(label);
}

void StepField::paintEvent(QPaintEvent*)
{
    // The card behind the text view, outlined inside its shape.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Growing the editor's rectangle by the padding gives back the area the layout set aside for
    // the card.
    const QRectF card = QRectF(editor_->geometry()).adjusted(-padding, -padding, padding, padding);
    painter.setPen(QPen(Theme::hairline(), 1));
    painter.setBrush(Theme::card());
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

} // namespace kestrava
