/*
 * Builds one-colour symbols as paths in a 16 by 16 box with the origin at the top left and y
 * growing downwards. The lookup at the end matches a name and assembles its shape from the small
 * helpers above it. Plain helpers return bare geometry, while others pass it through outline,
 * which turns a stroke into an area, because the caller only fills the result. Parts are then
 * joined with united or cut away with subtracted, so a bare open line must be outlined before it
 * is returned.
 */
#include "shell/kit/SymbolPaths.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace kestrava {

namespace {

// The usual stroke width in box units; half of it, 0.75, falls on each side of the geometry, which
// is why shapes keep at least that far from the box's edges.
constexpr double line = 1.5;

QPainterPath outline(const QPainterPath& path, double width = line, Qt::PenStyle style = Qt::SolidLine)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    // Dashes need flat caps: round ones would add 0.75 to both ends of each dash at the default
    // width and all but close the gaps.
    stroker.setCapStyle(style == Qt::SolidLine ? Qt::RoundCap : Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Dash lengths count in stroke widths, so at width 1.5 a dash is 2.4 long and a gap 1.8.
    if (style != Qt::SolidLine)
        stroker.setDashPattern(QList<qreal>{1.6, 1.2});
    return stroker.createStroke(path);
}

QPainterPath rounded(QRectF rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    // The path stays open, so a stroke along it ends in two caps with no edge from the last point
    // back to the first.
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    return path;
}

QPainterPath lines(std::initializer_list<std::pair<QPointF, QPointF>> segments)
{
    QPainterPath path;
    for (const auto& [from, to] : segments) {
        // Each segment is a subpath of its own and gets its own round caps; segments that share an
        // end point therefore look joined with a rounded corner.
        path.moveTo(from);
        path.lineTo(to);
    }
    return path;
}

QPainterPath disc(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath closedPolygon(std::initializer_list<QPointF> points)
{
    QPainterPath path = polyline(points);
    // Closing adds the last edge, so callers list each corner once and a stroke has a round join
    // there instead of two caps.
    path.closeSubpath();
    return path;
}

QPainterPath frame(QRectF rect, double radius = 2, Qt::PenStyle style = Qt::SolidLine)
{
    return outline(rounded(rect, radius), line, style);
}

QPainterPath arrow(QPointF from, QPointF to)
{
    // A unit vector from tail to tip; the two points must differ, or the length divided by is
    // zero.
    const QPointF along = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF across(-along.y(), along.x());
    // The barbs end 4.5 behind the tip and 4.5 to either side. For (4, 12) to (12, 4) they end at
    // about (12, 10.4) and (5.6, 4), so one is upright and the other level.
    const QPointF back = to - along * 4.5;
    return outline(lines({{from, to}, {back + across * 4.5, to}, {back - across * 4.5, to}}));
}

// A four-pointed sparkle.
QPainterPath sparkle(QPointF centre, double radius)
{
    // Control points this close to the centre bend the sides inwards: halfway between two tips the
    // edge is 0.39 of the radius out on both axes, against 0.5 for a straight side.
    const double waist = radius * 0.28;
    QPainterPath path;
    path.moveTo(centre + QPointF(0, -radius));
    path.quadTo(centre + QPointF(waist, -waist), centre + QPointF(radius, 0));
    path.quadTo(centre + QPointF(waist, waist), centre + QPointF(0, radius));
    path.quadTo(centre + QPointF(-waist, waist), centre + QPointF(-radius, 0));
    path.quadTo(centre + QPointF(-waist, -waist), centre + QPointF(0, -radius));
    return path;
}

QPainterPath pointer(QTransform place = {})
{
    const QPainterPath shape
        = closedPolygon({{3, 1.5}, {3, 13}, {6, 10.2}, {8, 14.5}, {10, 13.6}, {8, 9.4}, {12, 9.4}});
    // The shape is mapped before it is stroked, so a scaled-down pointer keeps the full line width
    // of 1.3.
    return outline(place.map(shape), 1.3);
}

QPainterPath rays(std::initializer_list<double> degrees, QPointF centre)
{
    QPainterPath path;
    for (const double angle : degrees) {
        const double a = angle * std::numbers::pi / 180;
        // Angles run counterclockwise from the right. The sine is negated because y grows
        // downwards, so 90 degrees gives (0, -1), which is up.
        const QPointF direction(std::cos(a), -std::sin(a));
        // Rays start 2.4 from the centre, leaving room for what they surround, and are 2 long.
        path.moveTo(centre + direction * 2.4);
        path.lineTo(centre + direction * 4.4);
    }
    return outline(path, 1.3);
}

// A frame, and two shorter edges stacked above it.
QPainterPath stacked(QPainterPath front)
{
    // The edges have fixed places, so the front shape has to start below them. With its top at 5.5
    // its stroke begins at 4.75, just clear of the lower edge's stroke, which ends at 4.25.
    return front.united(outline(lines({{{3.5, 3.5}, {12.5, 3.5}}, {{5.5, 1.25}, {10.5, 1.25}}})));
}

QPainterPath filmStrip(QRectF rect)
{
    QPainterPath strip = frame(rect, 1.5);
    // Holes are 1.4 wide and 3 apart. A strip from 1.5 to 14.5 gets four in each row, at 3.5, 6.5,
    // 9.5 and 12.5; the next, at 15.5, would lie outside the frame.
    for (double x = rect.left() + 2; x < rect.right() - 1; x += 3) {
        strip.addRect(QRectF(x, rect.top() + 1.2, 1.4, 1.3));
        strip.addRect(QRectF(x, rect.bottom() - 2.5, 1.4, 1.3));
    }
    return strip;
}

QPainterPath corners(QRectF rect, double length)
{
    const double l = length;
    // Two segments meet at each corner, and the overlap of their round caps closes and rounds it.
    // The length should stay under half the shorter side, or neighbouring brackets run together.
    return outline(lines({{rect.topLeft() + QPointF(0, l), rect.topLeft()},
        {rect.topLeft(), rect.topLeft() + QPointF(l, 0)}, {rect.topRight() - QPointF(l, 0), rect.topRight()},
        {rect.topRight(), rect.topRight() + QPointF(0, l)}, {rect.bottomRight() - QPointF(0, l), rect.bottomRight()},
        {rect.bottomRight(), rect.bottomRight() - QPointF(l, 0)},
        {rect.bottomLeft() + QPointF(l, 0), rect.bottomLeft()},
        {rect.bottomLeft(), rect.bottomLeft() - QPointF(0, l)}}));
}

QPainterPath plus(QPointF centre, double half)
{
    return outline(lines({{centre - QPointF(half, 0), centre + QPointF(half, 0)},
        {centre - QPointF(0, half), centre + QPointF(0, half)}}));
}

QPainterPath overlapping(const QPainterPath& back, QRectF front, Qt::PenStyle backStyle = Qt::SolidLine)
{
    QPainterPath hidden;
    // The area hidden is the front's box grown by 1. The front's own stroke reaches only 0.75
    // outwards, which leaves a gap of 0.25 between the two shapes.
    hidden.addRect(front.adjusted(-1, -1, 1, 1));
    // The back is cut before the front is added; in the other order the cut would remove the front
    // as well. The cut also clears the front's inside, so the back does not show through.
    return outline(back, line, backStyle).subtracted(hidden).united(frame(front));
}

QPainterPath waveform()
{
    constexpr std::array<double, 6> heights{4, 8, 12, 7, 10, 4};
    QPainterPath path;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // Six bars 2.4 apart run from x = 2 to x = 14, each centred on y = 8; the tallest, 12,
        // spans 2 to 14.
        const double x = 2 + 2.4 * static_cast<double>(i);
        path.moveTo(x, 8 - heights[i] / 2);
        path.lineTo(x, 8 + heights[i] / 2);
    }
    return outline(path);
}

QPainterPath sliders()
{
    QPainterPath path = outline(lines({{{1.5, 3.5}, {14.5, 3.5}}, {{1.5, 8}, {14.5, 8}}, {{1.5, 12.5}, {14.5, 12.5}}}));
    for (const QPointF knob : {QPointF(10, 3.5), QPointF(5, 8), QPointF(11, 12.5)})
        path = path.united(disc(knob, 2.2));
    return path;
}

QPainterPath curvePath()
{
    QPainterPath curve;
    // The curve starts and ends close to the two circles, so its round caps reach into them and
    // leave no gap: the first cap goes up to about 5.15, and the filled disc ends at 5.5.
    curve.moveTo(3.5, 5.8);
    curve.cubicTo(3.5, 13, 12.5, 3, 12.5, 10.2);
    return disc({3.5, 3.5}, 2).united(outline(disc({12.5, 12.5}, 1.6), 1.3)).united(outline(curve, 1.3));
}

QPainterPath dottedCircle()
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten dots stand 36 degrees apart on a circle of radius 6. Their centres are about 3.7
        // apart and each dot is 1.9 wide, so the gaps are nearly as wide as the dots.
        const double a = i * 2 * std::numbers::pi / 10;
        path.addEllipse(QPointF(8 + 6 * std::cos(a), 8 + 6 * std::sin(a)), 0.95, 0.95);
    }
    return path;
}

QPainterPath tag()
{
    const QPainterPath shape = closedPolygon({{2, 2}, {8.6, 2}, {14.5, 7.9}, {7.9, 14.5}, {2, 8.6}});
    return outline(shape).united(disc({5.3, 5.3}, 1.3));
}

QPainterPath wand()
{
    return outline(lines({{{2.5, 13.5}, {10, 6}}}), 2)
        .united(sparkle({12.2, 3.6}, 2.6))
        .united(sparkle({6, 3}, 1.6))
        .united(sparkle({13, 9.6}, 1.6));
}

QPainterPath window()
{
    QPainterPath path = frame({1.5, 2.5, 13, 11}).united(outline(lines({{{1.5, 5.6}, {14.5, 5.6}}}), 1));
    for (const double x : {3.6, 5.4, 7.2})
        path.addEllipse(QPointF(x, 4.05), 0.6, 0.6);
    return path;
}

// A filled disc with `mark` cut out of it.
QPainterPath badge(const QPainterPath& mark)
{
    // Cutting the mark out lets the background show through it, which a symbol of a single colour
    // needs for the mark to be visible.
    return disc({8, 8}, 7).subtracted(outline(mark, 1.6));
}

QPainterPath magnifier(bool plus)
{
    QPainterPath glass = outline(disc({6.8, 6.8}, 5)).united(outline(lines({{{10.6, 10.6}, {14.3, 14.3}}}), 2));
    QPainterPath sign = lines({{{4.6, 6.8}, {9, 6.8}}});
    // The upright is added to the same path before stroking, so plus and minus share the level
    // bar, and both are centred on the lens at (6.8, 6.8).
    if (plus)
        sign.addPath(lines({{{6.8, 4.6}, {6.8, 9}}}));
    return glass.united(outline(sign, 1.3));
}

QPainterPath globe()
{
    QPainterPath meridian;
    meridian.addEllipse(QPointF(8, 8), 2.8, 6.5);
    // The upper and lower lines lie 3.4 from the centre, where the circle is about 5.5 wide to
    // either side, so 2.6 to 13.4 just meets it.
    return outline(disc({8, 8}, 6.5), 1.3)
        .united(outline(meridian, 1.2))
        .united(outline(lines({{{1.5, 8}, {14.5, 8}}, {{2.6, 4.6}, {13.4, 4.6}}, {{2.6, 11.4}, {13.4, 11.4}}}), 1.1));
}

QPainterPath bubble()
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(1.5, 2, 13, 9.5), 2.5, 2.5);
    // The tail starts at 10.5, inside the body that ends at 11.5. Uniting them before stroking
    // gives one contour with no line across the tail's root.
    shape = shape.united(closedPolygon({{4, 10.5}, {4, 14.5}, {8, 10.5}}));
    return outline(shape, 1.4).united(outline(lines({{{4.5, 5.3}, {11.5, 5.3}}, {{4.5, 8.2}, {9.5, 8.2}}}), 1.2));
}

// X's mark as thin lines: a slanted band from the top left to the bottom right, crossed by two strokes.
QPainterPath xLogo()
{
    constexpr double w = 16;
    QPainterPath path;
    // Repeating the first point closes the band.
    path.addPolygon(QPolygonF(QList<QPointF>{
        {0.06 * w, 0.06 * w}, {0.33 * w, 0.06 * w}, {0.94 * w, 0.94 * w}, {0.67 * w, 0.94 * w}, {0.06 * w, 0.06 * w}}));
    // Both strokes stop at the band's edges instead of crossing it: at height 0.57 the left edge
    // is at about 0.41, and this stroke ends at 0.42.
    path.moveTo(0.08 * w, 0.96 * w);
    path.lineTo(0.42 * w, 0.57 * w);
    path.moveTo(0.59 * w, 0.41 * w);
    path.lineTo(0.91 * w, 0.04 * w);
    return outline(path, 1.4 * w / 14);
}

// Two rounded links along the rising diagonal, each through the other's end.
QPainterPath chainLink()
{
    QPainterPath links;
    links.addRoundedRect(QRectF(1, 5.6, 8.4, 4.8), 2.4, 2.4);
    links.addRoundedRect(QRectF(6.6, 5.6, 8.4, 4.8), 2.4, 2.4);
    QTransform turn;
    // The calls apply to a point in reverse order: the box's centre moves to the origin, the links
    // turn, and the centre moves back. With y downwards, -45 degrees lifts the right end.
    turn.translate(8, 8);
    turn.rotate(-45);
    turn.translate(-8, -8);
    return outline(turn.map(links));
}

} // namespace

// Names are compared exactly, case included. An unmatched name falls through to an empty path,
// which fills nothing and raises no error.
QPainterPath drawnSymbol(QStringView name)
{
    const auto is = [name](const char* candidate) { return name == QLatin1String(candidate); };
    if (is("x.logo"))
        return xLogo();
    if (is("link"))
        return chainLink();
    if (is("rectangle"))
        return frame({1.5, 3.5, 13, 9});
    if (is("rectangle.portrait"))
        return frame({3.5, 1.5, 9, 13});
    if (is("square"))
        return frame({2, 2, 12, 12});
    if (is("rectangle.dashed"))
        return frame({1.5, 3.5, 13, 9}, 2, Qt::DashLine);
    if (is("circle"))
        return outline(disc({8, 8}, 6));
    if (is("circle.fill"))
        return disc({8, 8}, 6);
    if (is("circle.dotted"))
        return dottedCircle();
    if (is("square.on.square.dashed"))
        return overlapping(rounded({1.5, 1.5, 9, 9}, 2), {5.5, 5.5, 9, 9}, Qt::DashLine);
    if (is("plus.square.on.square"))
        return overlapping(rounded({1.5, 1.5, 9, 9}, 2), {5.5, 5.5, 9, 9}).united(plus({10, 10}, 2));
    if (is("rectangle.stack"))
        return stacked(frame({1.5, 5.5, 13, 9}));
    if (is("film.stack"))
        return stacked(filmStrip({1.5, 5.5, 13, 9}));
    if (is("play.rectangle"))
        return frame({1.5, 3, 13, 10}).united(closedPolygon({{6.5, 5.5}, {6.5, 10.5}, {10.8, 8}}));
    if (is("aspectratio"))
        return frame({1.5, 3, 13, 10})
            .united(outline(polyline({{4.5, 8.2}, {4.5, 5.8}, {6.9, 5.8}}), 1.3))
            .united(outline(polyline({{11.5, 7.8}, {11.5, 10.2}, {9.1, 10.2}}), 1.3));
    if (is("viewfinder"))
        return corners({1.75, 1.75, 12.5, 12.5}, 3.5);
    if (is("waveform"))
        return waveform();
    if (is("arrow.up.right"))
        return arrow({4, 12}, {12, 4});
    if (is("arrow.down.right"))
        return arrow({4, 4}, {12, 12});
    if (is("arrow.up.and.down"))
        return arrow({8, 8}, {8, 1.75}).united(arrow({8, 8}, {8, 14.25}));
    if (is("point.topleft.down.to.point.bottomright.curvepath"))
        return curvePath();
    if (is("wand.and.stars"))
        return wand();
    if (is("text.quote"))
        return outline(lines({{{2, 3}, {2, 13}}, {{5, 4}, {14, 4}}, {{5, 8}, {14, 8}}, {{5, 12}, {11, 12}}}));
    if (is("text.badge.plus"))
        return outline(lines({{{1.5, 4}, {10, 4}}, {{1.5, 8}, {7.5, 8}}, {{1.5, 12}, {7.5, 12}}}))
            .united(plus({12, 10.5}, 2.75));
    if (is("tag"))
        return tag();
    if (is("slider.horizontal.3"))
        return sliders();
    if (is("cursorarrow"))
        return pointer();
    if (is("cursorarrow.rays"))
        return pointer(QTransform::fromTranslate(2.5, 1.5).scale(0.85, 0.85))
            .united(rays({90, 135, 180, 45, 225}, {5, 3.3}));
    if (is("cursorarrow.click"))
        return pointer(QTransform::fromTranslate(2.5, 1.5).scale(0.85, 0.85)).united(rays({100, 140, 175}, {5, 3.3}));
    if (is("macwindow"))
        return window();
    if (is("film"))
        return filmStrip({1.5, 3, 13, 10});
    if (is("checkmark.circle.fill"))
        return badge(polyline({{4.8, 8.2}, {7, 10.4}, {11.2, 5.8}}));
    if (is("xmark.circle.fill"))
        return badge(lines({{{5.5, 5.5}, {10.5, 10.5}}, {{10.5, 5.5}, {5.5, 10.5}}}));
    if (is("record.circle"))
        return outline(disc({8, 8}, 6.5), 1.3).united(disc({8, 8}, 3.8));
    if (is("plus.magnifyingglass"))
        return magnifier(true);
    if (is("minus.magnifyingglass"))
        return magnifier(false);
    if (is("globe"))
        return globe();
    if (is("text.bubble"))
        return bubble();
    if (is("bolt"))
        return closedPolygon({{9.5, 1}, {3, 9.2}, {7.6, 9.2}, {6.5, 15}, {13, 6.8}, {8.4, 6.8}});
    return {};
}

} // namespace kestrava
