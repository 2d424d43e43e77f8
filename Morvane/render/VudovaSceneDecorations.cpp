// The browser bar, caption box, on-video effects and signature mark of a scene.
#include "render/Painting.h"
#include "render/VudovaScene.h"

#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kestrava {

namespace {

using paint::rgb;

// Size and radius are in drawing units, so they are multiplied by unit() before use. The size is
// also not final: captionFontSize() may enlarge it for tall canvases.
struct CaptionLook {
    QColor fill;
    QColor text;
    double size;
    double radius;
};

CaptionLook captionLook(CaptionStyle style)
{
    switch (style) {
    case CaptionStyle::ink: return {paint::hex(0x11131B, 0.97), Qt::white, 22, 11};
    case CaptionStyle::paper: return {paint::hex(0xFCFCFC, 0.97), rgb(17, 19, 27), 22, 11};
    case CaptionStyle::signal: return {paint::hex(0xD5F650, 0.97), rgb(17, 19, 27), 26, 6};
    }
    // Reached only by a value outside the enumerators, which gets the same look as ink.
    return {paint::hex(0x11131B, 0.97), Qt::white, 22, 11};
}

QColor tint(StepEffect::Tint value) { return QColor::fromRgb(tintColor(value)); }

// The caption box's shadow, in drawing units.
constexpr double captionShadowBlur = 6;
constexpr double captionShadowDrop = 2;
// A badge's or title's shadow, in units of the effect's size.
constexpr double effectShadowBlur = 12;
constexpr double effectShadowDrop = 4;

// Whether the painter's pixels line up with the canvas's, so that a layer is copied onto them unchanged.
bool onWholePixels(const QPainter& painter)
{
    // A scale or rotation, or a shift such as 0.5, would make drawImage resample the layer and
    // blur it. A plain move by whole pixels copies it exactly.
    const QTransform device = painter.deviceTransform();
    return device.type() <= QTransform::TxTranslate && device.dx() == std::round(device.dx())
        && device.dy() == std::round(device.dy());
}

// What `paint` draws within `bounds` (canvas points) as a layer, cut to the canvas; a null layer when there is
// nothing to draw or no memory for it.
OverlayLayer layerOf(const QRectF& bounds, QSizeF canvas, const std::function<void(QPainter&)>& paint)
{
    // toAlignedRect rounds outwards, so a span from 10.4 to 20.2 becomes 10 to 21 and no partly
    // covered pixel is lost.
    const QRect area = bounds.toAlignedRect().intersected(QRect(QPoint(0, 0), canvas.toSize()));
    if (area.isEmpty())
        return {};
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    // A new QImage holds uninitialised memory, so it has to be cleared before anything is blended
    // onto it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Lets the callback go on drawing in canvas coordinates, although the picture starts at the
    // area's corner.
    painter.translate(-area.topLeft());
    paint(painter);
    // Painting ends before the picture is copied into the result; copying a QImage that still has
    // an active painter duplicates all its pixels.
    painter.end();
    return {area.topLeft(), picture};
}

void drawLayer(const OverlayLayer& layer, QPainter& painter)
{
    painter.save();
    // The layer was painted at full strength, so an opacity left on the painter must not thin it
    // again.
    painter.setOpacity(1);
    painter.drawImage(layer.origin, layer.picture);
    painter.restore();
}

// Turns each run of whitespace, line breaks included, into one space and drops it at the ends: "
// a \n b " becomes "a b", and blank text becomes empty.
QString normalised(const QString& text) { return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).join(QLatin1Char(' ')); }

} // namespace

void VudovaScene::drawChrome(QPainter& painter) const
{
    if (settings_.frame == BrowserFrame::none)
        return;
    const double u = unit();
    const bool light = settings_.frame == BrowserFrame::light;
    const QRectF card = window_;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Everything is cut to the rounded card, the shapes by intersection (a smooth edge where a clip would be
    // jagged), the address text by a clip: at large radii the corners reach into the bar.
    const QPainterPath inside = cardPath();
    // Relies on `inside`, so each shape passed here may overrun the card's corners freely.
    const auto fillInside
        = [&](const QPainterPath& shape, const QColor& color) { painter.fillPath(inside.intersected(shape), color); };
    const auto rectangle = [](const QRectF& rect) {
        QPainterPath path;
        path.addRect(rect);
        return path;
    };
    const QRectF bar(card.x(), card.y(), card.width(), 32 * u);
    fillInside(rectangle(bar), light ? rgb(236, 238, 242) : rgb(28, 28, 34));
    // At least half a canvas point thick, so the line does not vanish at small scales: a unit of
    // 0.3 still gives 0.5.
    const double rule = std::max(u, 0.5);
    fillInside(rectangle(QRectF(bar.x(), bar.bottom() - rule, bar.width(), rule)),
        light ? QColor::fromRgbF(0, 0, 0, 0.08f) : QColor::fromRgbF(1, 1, 1, 0.08f));

    const QColor dots[] = {rgb(255, 95, 87, 0.8), rgb(254, 188, 46, 0.8), rgb(40, 200, 64, 0.8)};
    // Left edges of the discs, in units from the card's side. Each disc is 8 wide and the step is
    // 14, which leaves gaps of 6.
    const double lefts[] = {13, 27, 41};
    for (int i = 0; i < 3; ++i) {
        QPainterPath dot;
        dot.addEllipse(QRectF(card.x() + lefts[i] * u, bar.center().y() - 4 * u, 8 * u, 8 * u));
        fillInside(dot, dots[i]);
    }

    // Centred in the bar and 40% of the card wide: on a card 1000 wide it runs from 300 to 700.
    const QRectF field(bar.center().x() - 0.2 * card.width(), bar.center().y() - 9.5 * u, 0.4 * card.width(), 19 * u);
    fillInside(paint::roundedRect(field, 6 * u),
        light ? QColor::fromRgbF(1, 1, 1, 0.85f) : QColor::fromRgbF(1, 1, 1, 0.06f));
    // Intersecting keeps a clip the caller has already set, and the restore below removes this one
    // again.
    painter.setClipPath(inside, Qt::IntersectClip);
    paint::TextLine(urlLabel_, paint::uiFont(11 * u, false))
        .truncated(field.width() - 16 * u)
        .drawCentred(painter, field.center(), light ? rgb(51, 60, 78) : rgb(196, 199, 209));
    painter.restore();
}

// Canvases more than 1.2 times as tall as wide get text 1.26 times larger. At 1080 by 1920, 1296
// is below 1920, so ink's 22 units become 27.72; a square canvas keeps 22.
double VudovaScene::captionFontSize() const
{
    const double size = captionLook(settings_.captionStyle).size * unit();
    return canvas_.width() * 1.2 < canvas_.height() ? size * 1.26 : size;
}

std::vector<QString> VudovaScene::captionLines(const QString& text) const
{
    const QString clean = normalised(text);
    if (clean.isEmpty())
        return {};
    const double u = unit();
    // The wrap width leaves 40 units on each side of the window, is capped at 860 and never falls
    // below 60. With a unit of 1, a window 1000 wide gives 860, one 600 wide gives 520 and one 100
    // wide gives 60.
    const double width = std::max(60 * u, std::min(860 * u, window_.width() - 80 * u));
    return paint::breakLines(clean, paint::uiFont(captionFontSize(), true), width, 2);
}

// Puts the box in the strip below the window if it fits there, otherwise over the window's lower
// edge. `textWidth` is the widest line, to which 16 units of padding are added on each side.
QRectF VudovaScene::captionRect(double textWidth, double opacity, int lines) const
{
    const double u = unit();
    const double s = captionFontSize();
    // Each line takes the font size plus 5 units, with 16 more for the box. Two lines of ink text
    // at a unit of 1 need 27 * 2 + 16 = 70.
    const double height = (s + 5 * u) * std::max(lines, 1) + 16 * u;
    const double desired = textWidth + 32 * u;
    const double below = canvas_.height() - window_.bottom();
    // A caption that is fading in starts up to 4 units low and rises to its place; at opacity 1
    // the shift is zero.
    const double slide = (1 - opacity) * 4 * u;
    // The signature badge starts 132 units from the canvas's right edge. Taking twice that off the
    // width keeps a box centred on the canvas clear of it.
    const double available = window_.width() - (showWatermark_ ? 264 * u : 0);
    // A wide caption may be narrowed to stay below the window, but not under 300 units. With a
    // unit of 1, a desired 500 shrinks to an available 400, while an available 250 sends it over
    // the window.
    if (below >= 12 * u + height && std::min(300 * u, desired) <= available) {
        const double width = std::min(desired, available);
        return {window_.center().x() - width / 2, window_.bottom() + (below - height) / 2 + slide, width, height};
    }
    const double width = std::min(desired, std::max(100 * u, window_.width() - 48 * u));
    // With the signature shown, the box ends at least 54 units above the canvas's bottom, which is
    // 10 above the top of the badge.
    const double bottom = showWatermark_ ? std::min(canvas_.height() - 54 * u, window_.bottom() - 20 * u)
                                         : std::min(canvas_.height(), window_.bottom() - 20 * u);
    return {window_.center().x() - width / 2, bottom - height + slide, width, height};
}

// The lines are measured in the same font that sized the box, so paintCaption() can draw them
// without laying them out again. layCaption() never returns one without lines.
struct VudovaScene::CaptionLayout {
    std::vector<paint::TextLine> lines;
    QRectF box;
};

// Measures first and places second, because the box depends on the widest line and the line count.
// Blank text gives nullopt, which callers take as nothing to draw.
std::optional<VudovaScene::CaptionLayout> VudovaScene::layCaption(const QString& text, double opacity) const
{
    const std::vector<QString> lines = captionLines(text);
    if (lines.empty())
        return std::nullopt;
    const double u = unit();
    const QFont font = paint::uiFont(captionFontSize(), true);
    CaptionLayout layout;
    double widest = 0;
    for (const QString& line : lines) {
        layout.lines.emplace_back(line, font);
        widest = std::max(widest, layout.lines.back().width());
    }
    const int n = int(layout.lines.size());
    layout.box = captionRect(widest, opacity, n);
    // Undoes a narrowing that would cut the text. Only a box squeezed to make room for the
    // signature passes both tests, which is why the 54 units are used unconditionally. With a unit
    // of 1, a window 700 wide and text 500 wide, captionRect() gives 436; 437 is below 532 and 580
    // fits in 700, so the box moves over the window at 532.
    if (u + layout.box.width() < 32 * u + widest && 80 * u + widest <= window_.width()) {
        const double bottom = std::min(canvas_.height() - 54 * u, window_.bottom() - 20 * u);
        const double width = 32 * u + widest;
        layout.box = QRectF(window_.center().x() - width / 2, bottom - layout.box.height(), width, layout.box.height());
    }
    return layout;
}

void VudovaScene::paintCaption(const CaptionLayout& layout, double opacity, QPainter& painter) const
{
    const double u = unit();
    const CaptionLook look = captionLook(settings_.captionStyle);
    const QRectF& box = layout.box;
    const int n = int(layout.lines.size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    const QPainterPath outline = paint::roundedRect(box, look.radius * u);
    paint::fill(painter, outline, look.fill,
        paint::Shadow{rgb(3, 6, 21, 0.23), captionShadowBlur * u, 0, captionShadowDrop * u});
    painter.strokePath(outline, QPen(QColor::fromRgbF(1, 1, 1, 0.19f), std::max(u, 0.5)));
    const double pitch = captionFontSize() + 5 * u;
    for (int i = 0; i < n; ++i)
        layout.lines[size_t(i)]
            .truncated(box.width() - 30 * u)
            .drawCentred(painter, QPointF(box.center().x(), box.center().y() + pitch * (i - (n - 1) / 2.0)), look.text);
    painter.restore();
}

// Room for the shadow's blur and drop and the outline's half width around a caption's box.
double VudovaScene::captionMargin() const
{
    return (2 * captionShadowBlur + captionShadowDrop) * unit() + 4;
}

// The area a caption can touch at this opacity, shadow included; a null rectangle for blank text.
// It uses the same layout and margin as the drawing, and must go on doing so to cover it.
QRectF VudovaScene::captionArea(const QString& text, double opacity) const
{
    const std::optional<CaptionLayout> layout = layCaption(text, opacity);
    const double margin = captionMargin();
    return layout ? layout->box.adjusted(-margin, -margin, margin, margin) : QRectF();
}

OverlayLayer VudovaScene::captionLayer(const QString& text) const
{
    // Laid out at opacity 1, so the layer holds the caption in its resting place, without the
    // fading slide.
    const std::optional<CaptionLayout> layout = layCaption(text, 1);
    if (!layout)
        return {};
    const double margin = captionMargin();
    return layerOf(layout->box.adjusted(-margin, -margin, margin, margin), canvas_,
        [&](QPainter& painter) { paintCaption(*layout, 1, painter); });
}

void VudovaScene::drawCaption(const QString& text, double opacity, QPainter& painter) const
{
    // The key is the text alone, so a stored layer is right only while the canvas, window, unit,
    // caption style and signature setting stay as they were when it was made.
    const OverlayLayer layer = opacity >= 1 && onWholePixels(painter)
        ? captionLayers_->find(text, [&] { return captionLayer(text); })
        : OverlayLayer{};
    // Without a picture (fading, scaled, or no memory for one) the caption is drawn afresh.
    if (layer.picture.isNull()) {
        if (const std::optional<CaptionLayout> layout = layCaption(text, opacity))
            paintCaption(*layout, opacity, painter);
        return;
    }
    drawLayer(layer, painter);
}

// The effect's bounds at progress `p`, from 0 on entry to 1 at rest. Its x and y are fractions of
// the canvas, and its size scales every measure through `g`.
QRectF VudovaScene::effectFrame(const StepEffect& effect, double p) const
{
    const double u = unit();
    const double g = u * effect.size;
    const double cx = canvas_.width() * effect.x;
    const double cy = canvas_.height() * effect.y;
    switch (effect.kind) {
    case StepEffect::Kind::badge:
    case StepEffect::Kind::title: {
        const bool badge = effect.kind == StepEffect::Kind::badge;
        const double textWidth = paint::TextLine(effect.text, paint::uiFont(g * (badge ? 19 : 34), true)).width();
        // The cap of 30 units below the canvas's width leaves room for the 8-unit margins applied
        // next, so the limits on x cannot cross.
        const double width = std::min(32 * g + textWidth, canvas_.width() - 30 * u);
        const double height = g * (badge ? 39 : 58);
        const double x = std::min(std::max(8 * u, cx - width / 2), canvas_.width() - width - 8 * u);
        const double y
            = std::min(std::max(8 * u, cy - height / 2 + 8 * g * (1 - p)), canvas_.height() - height - 8 * u);
        return {x, y, width, height};
    }
    case StepEffect::Kind::arrow: {
        // The arrow grows from 42 to 56 scaled units, with its tip fixed at the target, the
        // frame's lower right corner.
        const double a = (14 * p + 42) * g;
        return {cx - a, cy - a, a, a};
    }
    case StepEffect::Kind::spotlight: {
        // Closes in from 1.04 times its resting size: 185.12 scaled units across at the start, 178
        // at the end. The outline below does the same in width only.
        const double d = (1.04 - 0.04 * p) * 178 * g;
        return {cx - d / 2, cy - d / 2, d, d};
    }
    case StepEffect::Kind::outline: {
        const double width = (1.04 - 0.04 * p) * 204 * g;
        const double height = 80 * g;
        return {cx - width / 2, cy - height / 2, width, height};
    }
    }
    return {};
}

// Room for a badge's shadow and the widest pen around an effect's frame.
double VudovaScene::effectMargin(const StepEffect& effect) const
{
    // Comes to 28 scaled units plus 4 points, well over the 4.5 that half the arrow's widest pen
    // needs.
    return (2 * effectShadowBlur + effectShadowDrop) * unit() * effect.size + 4;
}

void VudovaScene::drawEffect(const StepEffect& effect, double progress, QPainter& painter) const
{
    // Effects at rest are copied from their layers, except a spotlight, which dims the whole canvas, and a title,
    // whose coloured text blends onto the opaque canvas otherwise than into a translucent picture.
    const bool copied = effect.kind != StepEffect::Kind::spotlight && effect.kind != StepEffect::Kind::title;
    // Runs only if the store has no layer for this effect. It paints at progress 1, so it matches
    // only an effect at rest.
    const auto layer = [&] {
        const double margin = effectMargin(effect);
        return layerOf(effectFrame(effect, 1).adjusted(-margin, -margin, margin, margin), canvas_,
            [&](QPainter& into) { paintEffect(effect, 1, into); });
    };
    const OverlayLayer rest
        = copied && progress >= 1 && onWholePixels(painter) ? effectLayers_->find(effect, layer) : OverlayLayer{};
    if (rest.picture.isNull())
        paintEffect(effect, progress, painter);
    else
        drawLayer(rest, painter);
}

void VudovaScene::paintEffect(const StepEffect& effect, double p, QPainter& painter) const
{
    const double u = unit();
    const double g = u * effect.size;
    const QColor colour = tint(effect.color);
    const double cx = canvas_.width() * effect.x;
    const double cy = canvas_.height() * effect.y;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Effects enter at 80% opacity rather than from nothing.
    painter.setOpacity(0.8 + 0.2 * p);
    QPen pen(colour, 4 * g, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QRectF r = effectFrame(effect, p);
    switch (effect.kind) {
    case StepEffect::Kind::badge:
    case StepEffect::Kind::title: {
        const bool badge = effect.kind == StepEffect::Kind::badge;
        // A radius of 19.5 is half the badge's height of 39, which makes its ends full half
        // circles.
        paint::fill(painter, paint::roundedRect(r, badge ? 19.5 * g : 10 * g), badge ? colour : rgb(17, 21, 30, 0.95),
            paint::Shadow{QColor::fromRgbF(0, 0, 0, 0.26f), effectShadowBlur * g, 0, effectShadowDrop * g});
        paint::TextLine(effect.text, paint::uiFont(g * (badge ? 19 : 34), true))
            .truncated(r.width() - 29 * g)
            .drawCentred(painter, r.center(), badge ? rgb(17, 21, 30) : colour);
        break;
    }
    case StepEffect::Kind::arrow: {
        const double a = (14 * p + 42) * g;
        QPainterPath path;
        path.moveTo(cx - a, cy - a);
        path.lineTo(cx, cy);
        // The head is one stroke through the tip, so its corner gets the pen's round join; the
        // shaft is a separate stroke ending there.
        path.moveTo(cx - 25 * g, cy);
        path.lineTo(cx, cy);
        path.lineTo(cx, cy - 25 * g);
        // A dark stroke 9 wide under a coloured one 5 wide leaves a rim of 2 on each side, which
        // keeps the arrow visible on any background.
        pen.setColor(rgb(16, 17, 20, 0.84));
        pen.setWidthF(9 * g);
        painter.strokePath(path, pen);
        pen.setColor(colour);
        pen.setWidthF(5 * g);
        painter.strokePath(path, pen);
        break;
    }
    case StepEffect::Kind::spotlight: {
        QPainterPath dim;
        // Under the odd-even rule the ellipse inside the rectangle counts as outside, so
        // everything but the disc is dimmed.
        dim.setFillRule(Qt::OddEvenFill);
        dim.addRect(QRectF(QPointF(0, 0), canvas_));
        dim.addEllipse(r);
        painter.fillPath(dim, rgb(8, 13, 19, 0.56));
        QPainterPath ring;
        ring.addEllipse(r);
        painter.strokePath(ring, pen);
        break;
    }
    case StepEffect::Kind::outline:
        painter.strokePath(paint::roundedRect(r, std::min(14 * g, r.height() / 2)), pen);
        break;
    }
    painter.restore();
}

QRectF VudovaScene::signatureBadge() const
{
    const double u = unit();
    // Leaves 16 units to the right of the badge and 15 below it. captionRect() and layCaption()
    // rely on this position through their own constants, so they must change together.
    return {canvas_.width() - 132 * u, canvas_.height() - 44 * u, 116 * u, 29 * u};
}

void VudovaScene::paintSignature(QPainter& painter) const
{
    const double u = unit();
    const QRectF badge = signatureBadge();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(paint::roundedRect(badge, 8 * u), rgb(15, 18, 27, 0.72));
    // Points are in units, with x from the badge's left edge and y from its vertical centre, so
    // the mark scales and moves with the badge.
    const auto polygon = [&](std::initializer_list<QPointF> points) {
        QPolygonF shape;
        for (const QPointF& p : points)
            shape << QPointF(badge.left() + p.x() * u, badge.center().y() + p.y() * u);
        QPainterPath path;
        path.addPolygon(shape);
        path.closeSubpath();
        painter.fillPath(path, Qt::white);
    };
    polygon({{10.04, -7.22}, {16.12, -7.22}, {22.96, -2.66}, {16.88, -2.66}});
    polygon({{22.96, -2.66}, {22.96, 1.71}, {10.99, 8.74}, {10.99, 3.23}, {20.3, -2.09}});
    paint::TextLine(QStringLiteral("Kestrava"), paint::uiFont(15.5 * u, true))
        .drawLeft(painter, badge.left() + 30 * u, badge.center().y(), Qt::white);
    painter.restore();
}

void VudovaScene::drawSignature(QPainter& painter) const
{
    // Drawn once as a layer where it lands on whole pixels, as it does on every frame of an export.
    const auto make = [&] {
        // The badge has no shadow, so one pixel around it is enough for its smoothed edges.
        return layerOf(signatureBadge().adjusted(-1, -1, 1, 1), canvas_, [&](QPainter& p) { paintSignature(p); });
    };
    // There is a single signature, so a constant serves as the key.
    const OverlayLayer layer = onWholePixels(painter) ? signatureLayer_->find(true, make) : OverlayLayer{};
    if (layer.picture.isNull())
        paintSignature(painter);
    else
        drawLayer(layer, painter);
}

} // namespace kestrava
