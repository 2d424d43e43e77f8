/*
 * Paints a segmented picker's trough and chosen card, and leaves each label to the caller, who
 * draws it in the colour `segment` returns.
 */
#include "shell/kit/SegmentPaint.h"

#include "shell/Theme.h"
#include "shell/kit/Shadows.h"

#include <QPainter>

namespace kestrava {

void SegmentPaint::trough(QPainter& painter, const QRectF& box, double radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::trough());
    painter.drawRoundedRect(box, radius, radius);
}

QColor SegmentPaint::segment(QPainter& painter, const QRectF& box, double radius, bool chosen, bool enabled)
{
    if (chosen) {
        Shadows::paint(painter, box, radius, 1, QColor(0, 0, 0, 33), QPointF(0, 1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::card());
        painter.drawRoundedRect(box, radius, radius);
    }
    QColor colour = chosen ? Theme::text() : Theme::muted();
    // Dimming scales the alpha the colour already has, so a colour at 0.8 ends at 0.36.
    if (!enabled)
        colour.setAlphaF(colour.alphaF() * 0.45);
    return colour;
}

} // namespace kestrava
