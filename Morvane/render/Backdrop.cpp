/*
 * Paints a preset backdrop into a rectangle and picks the preset for a camera template. draw()
 * saves the painter, clips it to the rectangle and hands over to brushed metal, to stacked folds
 * or to a gradient under glows. The folds and gradients are described in fractions of the
 * rectangle, so they follow its size. The folds leave their clip and transform on the painter, and
 * draw() removes them with its final restore.
 */
#include "render/Backdrop.h"

#include "render/BrushedMetal.h"
#include "render/Painting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace kestrava::Backdrop {

namespace {

using paint::rgb;

// a and b place the glow as fractions of the rectangle's width and height, and f is its size as a
// fraction of the longer side. In 1920 x 1080, {0.12, 0.15, 0.75} gives the point (230.4, 162) and
// the size 1440. Fractions beyond 1 are allowed: 1.05 puts the point below the bottom edge.
struct Glow {
    double a, b, f;
    QColor colour;
    double alpha;
};

void gradientRecipe(QPainter& painter, const QRectF& rect, QColor top, QColor bottom, std::initializer_list<Glow> glows)
{
    paint::linearGradient(painter, {rect.center().x(), rect.top()}, {rect.center().x(), rect.bottom()},
        paint::evenly({top, bottom}));
    // The longer side serves both orientations, so a glow has the same size in 1920 x 1080 as in
    // 1080 x 1920.
    const double extent = std::max(rect.width(), rect.height());
    for (const Glow& g : glows)
        paint::glow(painter, {rect.left() + g.a * rect.width(), rect.top() + g.b * rect.height()}, g.f * extent,
            g.colour, g.alpha);
}

// All positions are fractions of the rectangle, with y growing downwards. A curve may start or end
// outside 0 to 1, in which case it crosses the rectangle's edge somewhere along its way.
struct Fold {
    // Clip curve: from (0, y0) to (1, y1) with control points c1 and c2.
    double y0, y1;
    QPointF c1, c2;
    QPointF from, to;
    std::array<QColor, 3> warm, cool;
};

// The order is the painting order, back to front. The first layer has no curve because it fills
// the whole rectangle, so its control points stay empty.
const std::array<Fold, 5>& foldLayers()
{
    static const std::array<Fold, 5> layers{{
        {0, 0, {}, {}, {0, 0}, {0.94, 0.24}, {rgb(255, 224, 182), rgb(251, 144, 116), rgb(189, 96, 88)},
            {rgb(173, 238, 221), rgb(122, 202, 239), rgb(53, 105, 201)}},
        {0.35, -0.35, {0.28, -0.15}, {0.59, 0.31}, {0.05, 0.24}, {0.95, 0.7},
            {rgb(255, 189, 136), rgb(222, 96, 96), rgb(158, 54, 81)},
            {rgb(97, 229, 210), rgb(72, 180, 224), rgb(33, 77, 186)}},
        {0.55, -0.16, {0.16, 0.05}, {0.68, 0.5}, {0.05, 0.4}, {0.94, 0.82},
            {rgb(243, 148, 109), rgb(183, 66, 86), rgb(97, 31, 68)},
            {rgb(75, 198, 223), rgb(40, 97, 216), rgb(23, 45, 145)}},
        {1.05, 0.1, {0.29, 0.27}, {0.57, 0.91}, {0.06, 0.8}, {1, 0.45},
            {rgb(253, 149, 116), rgb(154, 55, 79), rgb(69, 27, 59)},
            {rgb(80, 159, 247), rgb(28, 84, 204), rgb(16, 31, 101)}},
        {1.45, 0.49, {0.37, 0.53}, {0.61, 1.12}, {0.3, 0.85}, {1, 1},
            {rgb(221, 98, 88), rgb(119, 40, 69), rgb(47, 23, 43)},
            {rgb(68, 110, 217), rgb(25, 60, 148), rgb(17, 29, 82)}},
    }};
    return layers;
}

void folds(QPainter& painter, const QRectF& rect, bool warm)
{
    // From here on the unit square covers the rectangle, which lets the layer table be used
    // without conversion.
    painter.translate(rect.topLeft());
    painter.scale(rect.width(), rect.height());
    bool first = true;
    for (const Fold& layer : foldLayers()) {
        if (!first) {
            QPainterPath under;
            under.moveTo(0, layer.y0);
            under.cubicTo(layer.c1, layer.c2, QPointF(1, layer.y1));
            under.lineTo(1, 1);
            under.lineTo(0, 1);
            under.closeSubpath();
            // The clips add up, so a layer shows only below its own curve and all earlier ones.
            // Down the left edge the curves start at 0.35, 0.55 and 1.05, so the first layer is
            // seen to 0.35, the second to 0.55 and the third to the bottom.
            painter.setClipPath(under, Qt::IntersectClip);
        }
        first = false;
        const auto& colours = warm ? layer.warm : layer.cool;
        paint::linearGradient(painter, layer.from, layer.to, paint::evenly({colours[0], colours[1], colours[2]}));
    }
}

} // namespace

void draw(BackdropPreset preset, QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps a clip the caller has set, and the clip is needed because glows and fold
    // curves reach past the rectangle.
    painter.setClipRect(rect, Qt::IntersectClip);
    switch (preset) {
    case BackdropPreset::cobalt: BrushedMetal::draw(BrushedMetal::cobalt(), painter, rect); break;
    case BackdropPreset::alloy: BrushedMetal::draw(BrushedMetal::alloy(), painter, rect); break;
    case BackdropPreset::copper: BrushedMetal::draw(BrushedMetal::copper(), painter, rect); break;
    case BackdropPreset::tide: folds(painter, rect, false); break;
    case BackdropPreset::dusk: folds(painter, rect, true); break;
    case BackdropPreset::softMesh:
        gradientRecipe(painter, rect, rgb(15, 20, 24), rgb(11, 13, 16),
            {{0.12, 0.15, 0.75, rgb(20, 80, 90), 0.7}, {0.92, 0.3, 0.7, rgb(106, 68, 32), 0.55},
                {0.55, 1.05, 0.8, rgb(29, 53, 87), 0.7}});
        break;
    case BackdropPreset::obsidianDark:
        gradientRecipe(painter, rect, rgb(23, 23, 28), rgb(8, 8, 10), {{0.5, 0, 0.9, rgb(42, 42, 51), 0.55}});
        break;
    case BackdropPreset::warmGraphite:
        gradientRecipe(painter, rect, rgb(43, 38, 34), rgb(19, 17, 16), {{0.85, 0.1, 0.8, rgb(107, 74, 43), 0.4}});
        break;
    case BackdropPreset::minimalLight: gradientRecipe(painter, rect, rgb(246, 245, 241), rgb(228, 227, 221), {}); break;
    }
    painter.restore();
}

BackdropPreset forTemplate(FilmTemplate film)
{
    using T = FilmTemplate;
    using B = BackdropPreset;
    switch (film) {
    case T::whip:
    case T::stack: return B::tide;
    case T::pulse:
    case T::follow: return B::cobalt;
    case T::replay:
    case T::crane:
    case T::carousel: return B::dusk;
    case T::dolly:
    case T::spot:
    case T::steps: return B::warmGraphite;
    case T::firstTake:
    case T::wide:
    case T::glide: return B::alloy;
    case T::contrast:
    case T::desk: return B::copper;
    case T::loupe:
    case T::sweep:
    case T::overview: return B::minimalLight;
    case T::impact:
    case T::rush:
    case T::orbit:
    case T::grazing:
    case T::lift:
    case T::macro:
    case T::gallery: return B::obsidianDark;
    }
    // Reached only for a value that matches no case.
    return B::obsidianDark;
}

} // namespace kestrava::Backdrop
