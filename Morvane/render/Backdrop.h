#pragma once

#include "model/BackdropPreset.h"

#include <QRectF>

class QPainter;

namespace kestrava {

// Painters of the nine procedural backdrops.
namespace Backdrop {

// Paints `preset` so that it exactly fills `rect`; the painter's state is left as it was.
void draw(BackdropPreset preset, QPainter& painter, const QRectF& rect);

} // namespace Backdrop

} // namespace kestrava
