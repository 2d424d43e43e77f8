#pragma once

#include <QImage>
#include <QRectF>
#include <QRegion>

namespace kestrava::paint {

// Whether scaleBilinear() draws `source` into `canvas` faster than a painter: on processors with AVX2, both
// pictures 32 bits a pixel, the source opaque.
bool scalesBilinear(const QImage& source, const QImage& canvas);

// Draws `source` stretched over `target` into the whole pixels of `area` on `canvas`, replacing them, sampled as
// a painter's smooth pixmap transform samples it: each pixel's centre is mapped back onto the source, whose four
// nearest pixels are weighed, its edge pixels repeated beyond its edges. Sources over twice the target's size
// are for the caller to filter down first.
void scaleBilinear(const QImage& source, const QRectF& target, const QRegion& area, QImage& canvas);

} // namespace kestrava::paint
