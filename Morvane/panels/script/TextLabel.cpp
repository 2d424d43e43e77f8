/*
 * Shows plain text in a theme colour, in one of two modes. With maximumLines_ at 0 it leaves
 * measuring and painting to QLabel; above 0, linesAt() breaks the text, and painting, height and
 * shownLines() all use its result, so they agree for the same width. The colour lives in the
 * palette and is applied again whenever the palette changes.
 */
#include "panels/script/TextLabel.h"

#include "base/Text.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace kestrava {

TextLabel::TextLabel(const QFont& font, ThemeColour colour, QWidget* parent)
    : QLabel(parent)
    , colour_(colour)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    // Inside a button the label would take the button's text colour otherwise.
    setForegroundRole(QPalette::WindowText);
    applyColour();
}

void TextLabel::display(const QString& text)
{
    // The comparison uses the shortened part, since that is what the label holds.
    const QString part = text::shown(text);
    if (part != this->text())
        setText(part);
}

void TextLabel::setColour(ThemeColour colour)
{
    if (colour.light == colour_.light && colour.dark == colour_.dark && colour.opacity == colour_.opacity)
        return;
    colour_ = colour;
    applyColour();
}

// Zero or less returns the label to QLabel's own behaviour. The size policy flag makes layouts ask
// heightForWidth().
void TextLabel::setMaximumLines(int lines)
{
    maximumLines_ = std::max(0, lines);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(maximumLines_ > 0);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QStringList TextLabel::shownLines() const
{
    return maximumLines_ > 0 ? linesAt(contentsRect().width()) : QStringList{text()};
}

// Breaks the text for a given width and stops at the line limit. Empty text or no width gives no
// lines.
QStringList TextLabel::linesAt(int width) const
{
    const QString& whole = text();
    if (whole.isEmpty() || width <= 0)
        return {};
    // A character takes at least a pixel, so the shown lines come from the head of a long text.
    const qsizetype reach = qsizetype(width) * maximumLines_ + 1;
    QTextLayout layout(whole.left(reach), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int start = line.textStart();
        // True on the last allowed line when text remains after it, measured against the whole
        // text and not the part laid out. The elided piece starts at this line and has width + 1
        // characters, enough to fill it; simplified() turns line breaks into spaces.
        if (int(lines.size()) + 1 == maximumLines_ && start + line.textLength() < whole.size()) {
            lines << fontMetrics().elidedText(whole.mid(start, width + 1).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << whole.mid(start, line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

bool TextLabel::hasHeightForWidth() const
{
    return maximumLines_ > 0 || QLabel::hasHeightForWidth();
}

int TextLabel::heightForWidth(int width) const
{
    if (maximumLines_ == 0)
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    // An empty label still takes the height of one line.
    const auto lines = std::max<qsizetype>(1, linesAt(width - margins.left() - margins.right()).size());
    return int(lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize TextLabel::sizeHint() const
{
    if (maximumLines_ == 0)
        return QLabel::sizeHint();
    const int width = QLabel::sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize TextLabel::minimumSizeHint() const
{
    if (maximumLines_ == 0)
        return QLabel::minimumSizeHint();
    // Width 0 lets a layout narrow the label freely, while the height follows the current width,
    // taken as at least 1.
    return {0, heightForWidth(std::max(1, width()))};
}

void TextLabel::paintEvent(QPaintEvent* event)
{
    if (maximumLines_ == 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect box = contentsRect();
    const QStringList lines = linesAt(box.width());
    const int step = fontMetrics().lineSpacing();
    // The block sits in the middle of a taller box, as a single line of a plain label does.
    int top = box.top() + std::max(0, (box.height() - int(lines.size()) * step) / 2);
    for (const QString& line : lines) {
        painter.drawText(QRect(box.left(), top, box.width(), step), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += step;
    }
}

void TextLabel::applyColour()
{
    const QColor wanted = colour_.now();
    // setPalette() leads back here through changeEvent(). By then the colour matches, so this
    // check ends the recursion.
    if (palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, wanted);
    colours.setColor(QPalette::Text, wanted);
    setPalette(colours);
}

// A palette set from outside, as on a change of appearance, would replace the label's colour, so
// it is worked out and applied again.
void TextLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColour();
}

} // namespace kestrava
