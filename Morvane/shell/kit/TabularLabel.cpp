/*
 * Lays text out with the digits 0 to 9 in cells of equal width, so a changing number neither
 * shifts its neighbours nor alters the total width. Measuring and drawing both go through walk and
 * so agree on each position. The label takes its size from the measured width and paints with the
 * same font.
 */
#include "shell/kit/TabularLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

double digitCell(const QFontMetricsF& metrics)
{
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    // The widest digit sets the cell, so no digit's advance exceeds it.
    return widest;
}

// Calls `run(text, x, cell)` for each stretch of the text from its left edge: a stretch of other characters with
// `cell` 0, or one digit with the width of its cell.
template <typename Run> double walk(const QFontMetricsF& metrics, const QString& text, Run&& run)
{
    const double cell = digitCell(metrics);
    double x = 0;
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        // Nothing is pending between neighbouring digits or before a leading one.
        if (end <= start)
            return;
        const QString part = text.mid(start, end - start);
        run(part, x, 0.0);
        x += metrics.horizontalAdvance(part);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            continue;
        flush(i);
        // With cells of 8 and a colon 3 wide, "1:23" places its parts at 0, 8, 11 and 19 and
        // returns 27.
        run(QString(text[i]), x, cell);
        x += cell;
        start = i + 1;
    }
    flush(text.size());
    return x;
}

} // namespace

double TabularDigits::width(const QFont& font, const QString& text)
{
    return walk(QFontMetricsF(font), text, [](const QString&, double, double) { });
}

void TabularDigits::draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    const QFontMetricsF metrics(painter.font());
    const double width = TabularDigits::width(painter.font(), text);
    double left = box.left();
    if (alignment & Qt::AlignRight)
        left = box.right() - width;
    else if (alignment & Qt::AlignHCenter)
        left = box.center().x() - width / 2;
    double baseline = box.top() + metrics.ascent();
    if (alignment & Qt::AlignBottom)
        baseline = box.bottom() - metrics.descent();
    else if (alignment & Qt::AlignVCenter)
        baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    walk(metrics, text, [&](const QString& part, double x, double cell) {
        // A cell of 0 marks ordinary text, which is not inset; a digit 6 wide in a cell of 8 moves
        // in by 1.
        const double inset = cell > 0 ? (cell - metrics.horizontalAdvance(part)) / 2 : 0;
        painter.drawText(QPointF(left + x + inset, baseline), part);
    });
}

TabularLabel::TabularLabel(
    const QString& text, double pixels, QFont::Weight weight, std::optional<ThemeColour> colour, QWidget* parent)
    : KitLabel(text, pixels, weight, colour, parent)
{
}

QSize TabularLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // Rounded up, since cutting off a fraction would make the label narrower than its text.
    return QSize(int(std::ceil(TabularDigits::width(font(), text()))), fontMetrics().height())
        .grownBy(margins);
}

QSize TabularLabel::minimumSizeHint() const
{
    // The text is painted on one line without eliding, so the label asks never to be narrower than
    // it.
    return sizeHint();
}

void TabularLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    TabularDigits::draw(painter, contentsRect(), alignment(), text());
}

} // namespace kestrava
