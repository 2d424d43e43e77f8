#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>

class QPainter;
class QRect;

namespace kestrava {

// `colour` with its opacity multiplied by `opacity`.
QColor withOpacity(QColor colour, double opacity);
// The colour `t` of the way from `from` to `to`.
QColor mix(const QColor& from, const QColor& to, double t);
// `shape` in `colour` alone (its coverage kept, its own colours dropped) as a picture for `devicePixelRatio`, kept
// in the pixmap cache under `key`.
QPixmap keepTinted(QImage shape, const QColor& colour, qreal devicePixelRatio, const QString& key);
// Runs `paint` once for each band of `area`, at most 44 device pixels high, the painter clipped to the band: the
// pixels are the same. The raster engine hands the spans of a fill or a stroke over many rows to its thread pool,
// which costs a widget-sized shape many times what its pixels do; a band's spans stay on this thread.
void paintInBands(QPainter& painter, const QRect& area, const std::function<void()>& paint);

} // namespace kestrava
