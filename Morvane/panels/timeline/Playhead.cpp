/*
 * Paints the current-time marker as a filled head with a line running from it to the widget's
 * bottom edge, in one colour.
 */
#include "panels/timeline/Playhead.h"

#include "shell/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrava {

namespace {

constexpr double headHeight = 9;
constexpr double headRadius = 4;
constexpr double lineWidth = 1.5;

} // namespace

Playhead::Playhead(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(static_cast<int>(width));
}

void Playhead::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = Theme::playhead();
    // Square top corners, rounded bottom ones.
    QPainterPath head;
    head.moveTo(0, 0);
    head.lineTo(width, 0);
    head.lineTo(width, headHeight - headRadius);
    // The control point is the square corner itself, which rounds the turn within 4 points.
    head.quadTo(width, headHeight, width - headRadius, headHeight);
    head.lineTo(headRadius, headHeight);
    head.quadTo(0, headHeight, 0, headHeight - headRadius);
    head.closeSubpath();
    painter.fillPath(head, colour);
    // Centred at x 4.25 to 5.75, and started below the head so the two do not overlap.
    painter.fillRect(QRectF((width - lineWidth) / 2, headHeight, lineWidth, height() - headHeight), colour);
}

} // namespace kestrava
