#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace kestrava {

// The three metal backdrops: tilted, shaded ribbons over a deep gradient.
namespace BrushedMetal {

// c1 is the highlight, c5 the deepest shade, accent a bright stripe.
struct Palette {
    QColor c1, c2, c3, c4, c5, accent;
};

Palette cobalt();
Palette alloy();
Palette copper();

// Paints the ribbons so that they fill `bounds`, along its long side.
void draw(const Palette& palette, QPainter& painter, const QRectF& bounds);

} // namespace BrushedMetal

} // namespace kestrava
