/*
 * Paints a backdrop of six overlapping rounded ribbons in a fixed 1280 by 720 design space whose
 * origin is the centre of the picture. draw() sets up one transform that turns, stretches and
 * tilts that space onto the bounds, fills the ground with a gradient, then lays the ribbons down
 * in table order, later ones over earlier ones. A palette supplies colours alone, so the geometry
 * is the same for each.
 */
#include "render/BrushedMetal.h"

#include "render/Painting.h"

#include <QPainter>
#include <QTransform>

#include <array>
#include <cmath>
#include <numbers>

namespace kestrava::BrushedMetal {

using paint::hex;

Palette cobalt() { return {hex(0xC6E5FF), hex(0x6199FF), hex(0x143CDE), hex(0x071755), hex(0x02082A), hex(0x254FFF)}; }
Palette alloy() { return {hex(0xFFFFFF), hex(0xE2E9F1), hex(0xC5CEDB), hex(0x8993A2), hex(0x384353), hex(0xA8B6C5)}; }
Palette copper() { return {hex(0xFFE0B4), hex(0xFF9564), hex(0xDC462C), hex(0x67222A), hex(0x220A1A), hex(0xFD5224)}; }

namespace {

struct Ribbon {
    double x, y, width, radius;
    QPointF bodyFrom, bodyTo;
    bool bright;
    QPointF sweepFrom;
};

// Long enough to keep the lower rounded ends out of sight: the highest lies at -767 + 1900 = 1133,
// while a corner of the design frame is only about 734 from the centre.
constexpr double ribbonHeight = 1900;

const std::array<Ribbon, 6> ribbons{{
    {-584, -540, 1300, 265, {-596, -440}, {716, 440}, false, {-290, -435}},
    {-422, -609, 1170, 265, {-434, -509}, {748, 371}, true, {-290, -380}},
    {-239, -767, 1160, 265, {-251, -667}, {921, 213}, true, {-290, -325}},
    {127, -610, 860, 236, {115, -510}, {987, 370}, false, {-290, -270}},
    {276, -526, 760, 240, {264, -426}, {1036, 454}, true, {-290, -215}},
    {393, -400, 600, 218, {381, -300}, {993, 580}, false, {-290, -160}},
}};

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

void draw(const Palette& c, QPainter& painter, const QRectF& bounds)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.translate(bounds.topLeft());
    const bool tall = bounds.height() > bounds.width();
    const double longSide = tall ? bounds.height() : bounds.width();
    const double shortSide = tall ? bounds.width() : bounds.height();
    // Design x then runs down the picture and design y from right to left, so the code below deals
    // only with a long and a short side.
    if (tall) {
        painter.translate(bounds.width(), 0);
        painter.rotate(90);
    }
    painter.translate(longSide / 2, shortSide / 2);
    // The axes scale separately, so bounds that aren't 16:9 stretch the design; 1920 by 1080 gives
    // 1.5 on both.
    painter.scale(longSide / 1280, shortSide / 720);
    painter.rotate(-0.7068583470577035 * 180 / std::numbers::pi);

    paint::linearGradient(painter, {-660, -515}, {290, 370}, paint::evenly({c.c1, c.c2, c.c3, c.c4, c.c5}));

    const std::array<double, 7> bodyAt{0, 0.11, 0.36, 0.58, 0.76, 0.96, 1};
    const std::array<QColor, 7> deep{c.c2, c.c3, c.c4, c.c5, c.c4, c.c3, c.c4};
    const std::array<QColor, 7> bright{c.c1, c.c2, c.accent, c.c3, c.c4, c.accent, c.c3};
    for (const Ribbon& r : ribbons) {
        QPainterPath shape = paint::roundedRect(QRectF(r.x, r.y, r.width, ribbonHeight), r.radius);
        painter.save();
        paint::fill(painter, shape, c.c4, paint::Shadow{withAlpha(c.c5, 0.55), 0.018 * longSide, 0, 0});
        // Set only after the fill, whose shadow falls outside the shape and would be cut off.
        painter.setClipPath(shape, Qt::IntersectClip);

        paint::Stops body;
        for (size_t i = 0; i < bodyAt.size(); ++i)
            body.emplace_back(bodyAt[i], r.bright ? bright[i] : deep[i]);
        paint::linearGradient(painter, r.bodyFrom, r.bodyTo, body);
        paint::linearGradient(painter, {r.x, r.y}, {r.x + r.width, r.y},
            {{0, withAlpha(c.c1, 0.72)}, {0.028, withAlpha(c.c2, 0.36)}, {0.13, withAlpha(c.c1, 0)},
                {0.72, withAlpha(c.c5, 0.12)}, {1, withAlpha(c.c5, 0.36)}});
        paint::linearGradient(painter, r.sweepFrom, {220, 680},
            {{0, withAlpha(c.c5, 0)}, {0.28, withAlpha(c.c1, 0.28)}, {0.48, withAlpha(c.c1, 0.012)},
                {0.78, withAlpha(c.c5, 0.33)}, {1, withAlpha(c.c5, 0.02)}});

        // The ribbon's own clip still holds, so only the inner half of the 2.4 wide stroke shows.
        QPen outline(withAlpha(c.c1, 0.65), 2.4);
        painter.strokePath(shape, outline);
        painter.restore();
    }
    painter.restore();
}

} // namespace kestrava::BrushedMetal
