/*
 * Wraps a plain text editor in a painted card that grows with its text. Typing goes through the
 * textChanged handler, which cuts, resizes and then emits the edited signal; text set from code
 * goes through sync, which emits nothing. That split keeps a caller that writes its value back
 * from causing another edit.
 */
#include "panels/music/DescriptionField.h"

#include "base/Text.h"
#include "model/MusicBrief.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

constexpr int inset = 10;
constexpr double radius = 8;

} // namespace

DescriptionField::DescriptionField(QWidget* parent)
    : QWidget(parent)
    , editor_(new QPlainTextEdit)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->addWidget(editor_);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setFont(Fonts::text(13));
    editor_->setPlaceholderText(QStringLiteral("Describe a sound, tempo and mood"));
    editor_->setAccessibleName(QStringLiteral("Music description"));
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of typing a tab character.
    editor_->setTabChangesFocus(true);
    editor_->document()->setDocumentMargin(0);
    QPalette colours = editor_->palette();
    // The editor stays see-through so that the card painted by this widget shows behind the text.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::PlaceholderText, Theme::muted());
    editor_->setPalette(colours);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->installEventFilter(this);
    setFocusProxy(editor_);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        QString text = editor_->toPlainText();
        // Counted as the brief counts it, so a cut never splits a character.
        if (text::graphemeCount(text) > MusicBrief::descriptionLimit) {
            // The cut text is put back through sync, whose signal blocker keeps this handler from
            // running again inside itself. The signal below then carries the cut text.
            text = text::truncatedToGraphemes(text, MusicBrief::descriptionLimit);
            sync(text);
        }
        fitHeight();
        Q_EMIT edited(text);
    });
    fitHeight();
}

QString DescriptionField::text() const
{
    return editor_->toPlainText();
}

void DescriptionField::sync(const QString& text)
{
    // Setting equal text would still reset the cursor and the undo history, so it is skipped.
    if (editor_->toPlainText() == text)
        return;
    const QSignalBlocker quiet(editor_);
    QTextCursor cursor = editor_->textCursor();
    // The cursor is clamped to the new length: at 12 with a new text of 5 units it lands at 5.
    const int position = std::min<int>(cursor.position(), int(text.size()));
    editor_->setPlainText(text);
    cursor = editor_->textCursor();
    cursor.setPosition(position);
    editor_->setTextCursor(cursor);
    // The blocked textChanged cannot resize the field here, so it is done by hand.
    fitHeight();
}

void DescriptionField::fitHeight()
{
    const int line = editor_->fontMetrics().lineSpacing();
    int lines = 0;
    // Counts wrapped lines, not just paragraphs; a block that has no lines laid out yet counts as
    // one.
    for (QTextBlock block = editor_->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(block.layout() ? block.layout()->lineCount() : 1, 1);
    const int shown = std::clamp(lines, 3, 5);
    // With a line spacing of 16, seven lines are clamped to five, giving 5 * 16 + 2 * 10 + 4 =
    // 104.
    const int height = shown * line + 2 * inset + 4;
    if (this->height() != height)
        setFixedHeight(height);
}

void DescriptionField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(editor_->hasFocus() ? Theme::accent() : Theme::hairline(), 1));
    painter.setBrush(Theme::card());
    // The half-pixel inset centres the 1-wide pen inside the widget, so the border is not clipped
    // at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

bool DescriptionField::eventFilter(QObject* watched, QEvent* event)
{
    // The editor holds the focus but this widget draws the border, so it has to repaint itself
    // when that focus changes.
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrava
