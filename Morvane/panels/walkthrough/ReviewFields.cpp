/*
 * Provides the review's one-line and multi-line text fields, both limited in graphemes, and a box
 * that draws a frame around a field. Typing and pasting pass through the limit, with pasted text
 * cut to what still fits. Each sync() loads stored text without announcing it as a user's edit, so
 * owners can refresh a field from the same data that its signals change.
 */
#include "panels/walkthrough/ReviewFields.h"

#include "base/Text.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Paint.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrava {

namespace {

constexpr double radius = 7;

// Refuses a text longer than the limit, leaving the field as it was.
class GraphemeLimit final : public QValidator {
public:
    GraphemeLimit(int limit, QObject* parent)
        : QValidator(parent)
        , limit_(limit)
    {
    }

    State validate(QString& input, int&) const override
    {
        // Invalid, not Intermediate, is what makes the line edit undo the change.
        return text::graphemeCount(input) <= limit_ ? Acceptable : Invalid;
    }

private:
    int limit_;
};

// What of `insert` fits when it replaces `selected` of `text`.
QString fit(const QString& text, const QString& selected, const QString& insert, int limit)
{
    // The selection is about to be replaced, so its length counts as free: with a limit of 100, a
    // text of 95 and 5 selected, 10 graphemes fit.
    const qsizetype room = limit - (text::graphemeCount(text) - text::graphemeCount(selected));
    return room <= 0 ? QString() : text::truncatedToGraphemes(insert, room);
}

void paintChrome(QWidget& widget, const QColor& fill, const QColor& border)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // Half a pixel of inset keeps the 1 pixel border inside the widget and sharp.
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace

ReviewLine::ReviewLine(const QString& hint, int limit, QWidget* parent)
    : QLineEdit(parent)
    , limit_(limit)
{
    setFrame(false);
    setFont(Fonts::text(13));
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setTextMargins(9, 7, 9, 7);
    setValidator(new GraphemeLimit(limit, this));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
}

void ReviewLine::sync(const QString& text)
{
    if (text == this->text())
        return;
    // Without this, textChanged would report a refresh as typing.
    const QSignalBlocker quiet(this);
    setText(text);
}

void ReviewLine::keyPressEvent(QKeyEvent* event)
{
    // A paste keeps what fits instead of being refused whole.
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        // The field has a single line, so line breaks become spaces. This happens before fit(), so
        // the cut is measured on the text that is really inserted.
        const QString pasted = QGuiApplication::clipboard()->text().split(QLatin1Char('\n')).join(QLatin1Char(' '));
        insert(fit(text(), selectedText(), pasted, limit_));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ReviewLine::paintEvent(QPaintEvent* event)
{
    // The chrome goes first; the base class then draws the text over it, which works because the
    // palette's base is transparent.
    paintChrome(*this, Theme::card(), Theme::hairline());
    QLineEdit::paintEvent(event);
}

ReviewText::ReviewText(const QString& hint, int limit, int maxLines, double fontPixels, int padding, QWidget* parent)
    : QPlainTextEdit(parent)
    , limit_(limit)
    , maxLines_(maxLines)
    , padding_(padding)
{
    setFrameShape(QFrame::NoFrame);
    setFont(Fonts::text(fontPixels));
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // No document margin, so that the padding comes from the viewport margins alone and sizeHint()
    // can add it exactly.
    document()->setDocumentMargin(0);
    setViewportMargins(0, padding, 0, padding);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // The height follows the text on every change, even during sync(), while edited() is held back
    // then. A flag does this because blocking signals would also stop the resize.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        updateGeometry();
        if (!syncing_)
            Q_EMIT edited(toPlainText());
    });
}

void ReviewText::sync(const QString& text)
{
    if (text == toPlainText())
        return;
    syncing_ = true;
    setPlainText(text);
    syncing_ = false;
}

QString ReviewText::fitting(const QString& insert) const
{
    return fit(toPlainText(), textCursor().selectedText(), insert, limit_);
}

// Steps in only when printable text doesn't fit whole: it inserts the part that fits, or nothing,
// and swallows the key. Backspace and the arrow keys carry no printable text and go on to the base
// class.
void ReviewText::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool inserts = !typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier);
    if (inserts) {
        const QString part = fitting(typed);
        if (part != typed) {
            if (!part.isEmpty())
                textCursor().insertText(part);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Pasted and dropped text both arrive here. Only the plain text is taken, cut to the room left.
void ReviewText::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const QString part = fitting(source->text());
    if (!part.isEmpty())
        textCursor().insertText(part);
}

QSize ReviewText::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The plain text layout measures its document in lines.
    const int lines = std::clamp(int(std::ceil(document()->size().height())), 1, maxLines_);
    // Three lines with a spacing of 15 and a padding of 6 give 45 + 12 + 2 = 59. An empty text
    // still counts as one line, and growth stops at maxLines_; the fixed vertical policy makes the
    // layout keep this height.
    return {120, int(std::ceil(lines * metrics.lineSpacing())) + 2 * padding_ + 2};
}

FieldBox::FieldBox(QWidget* field, std::function<Colours()> colours, int horizontalPadding, QWidget* parent)
    : QWidget(parent)
    , field_(field)
    , colours_(std::move(colours))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    layout->addWidget(field);
    // The focus belongs to the field, so the box has to watch it to know when its own border must
    // be repainted.
    field->installEventFilter(this);
}

void FieldBox::paintEvent(QPaintEvent*)
{
    const Colours colours = colours_();
    paintChrome(*this, colours.fill, field_->hasFocus() ? colours.focusBorder : colours.border);
}

bool FieldBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrava
