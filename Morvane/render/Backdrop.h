#pragma once

#include "model/BackdropPreset.h"
#include "model/FilmTemplate.h"

#include <QRectF>

class QPainter;

namespace kestrava {

// Painters of the nine procedural backdrops.
namespace Backdrop {

// Paints `preset` so that it exactly fills `rect`; the painter's state is left as it was.
void draw(BackdropPreset preset, QPainter& painter, const QRectF& rect);

// The backdrop a camera template paints when its film uses its own.
BackdropPreset forTemplate(FilmTemplate film);

} // namespace Backdrop

} // namespace kestrava
