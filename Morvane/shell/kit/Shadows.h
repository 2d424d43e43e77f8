#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace kestrava {

// Soft shadows of rounded rectangles, blurred once and kept: a picture for each size, corner, blur, colour and
// device pixel ratio, so a change of appearance or screen makes a new one and a repaint reuses it.
struct Shadows {
    // How far a shadow of `blur` reaches past its rectangle, in device-independent pixels.
    static int reach(double blur);
    // Paints the shadow of the rounded rectangle `rect`, moved by `offset`.
    static void paint(
        QPainter& painter, const QRectF& rect, double radius, double blur, const QColor& colour, QPointF offset);
    static QPixmap picture(QSizeF size, double radius, double blur, const QColor& colour, qreal devicePixelRatio);
};

} // namespace kestrava
