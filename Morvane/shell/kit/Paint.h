#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace kestrava {

// `colour` with its opacity multiplied by `opacity`.
QColor withOpacity(QColor colour, double opacity);
// The colour `t` of the way from `from` to `to`.
QColor mix(const QColor& from, const QColor& to, double t);
// `shape` in `colour` alone (its coverage kept, its own colours dropped) as a picture for `devicePixelRatio`, kept
// in the pixmap cache under `key`.
QPixmap keepTinted(QImage shape, const QColor& colour, qreal devicePixelRatio, const QString& key);

} // namespace kestrava
