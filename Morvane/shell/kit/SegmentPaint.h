#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace kestrava {

// The look of the kit's segmented pickers: a trough behind the segments and a raised card under the chosen one.
struct SegmentPaint {
    // Paints the trough of a picker over `box`.
    static void trough(QPainter& painter, const QRectF& box, double radius);
    // Paints a segment's card when it is chosen and gives the colour of its label and symbol, dimmed unless
    // `enabled`.
    static QColor segment(QPainter& painter, const QRectF& box, double radius, bool chosen, bool enabled);
};

} // namespace kestrava
