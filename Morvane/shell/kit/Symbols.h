#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QStringList>
#include <QStringView>

#include <cmath>

class QPainter;

namespace kestrava {

// The symbols of the windows, by the names the views use ("chevron.down", "waveform", …): pictures from the
// installed icon theme's symbolic set, compiled in, and drawn shapes where the theme has none. Every picture is
// one colour, the tint it is painted in.
struct Symbols {
    // Every name the table knows, in table order.
    static const QStringList& names();
    static bool contains(QStringView name);
    // The side of a symbol drawn beside text of `points` pixels.
    static double side(double points) { return std::round(points * 1.15); }
    // A square picture `side` device-independent pixels wide, sharp at `devicePixelRatio`; kept for the next
    // ask with the same name, side, tint and ratio. Null for an unknown name.
    static QPixmap pixmap(QStringView name, int side, const QColor& tint, qreal devicePixelRatio);
    // Draws `name` centred in `box` as the largest square that fits, at the painter's device pixel ratio.
    static void paint(QPainter& painter, const QRectF& box, QStringView name, const QColor& tint);
};

} // namespace kestrava
