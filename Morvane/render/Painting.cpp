#include "render/Painting.h"

#include "render/ShadowCache.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QRadialGradient>
#include <QTextLine>
#include <QTextOption>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kestrava::paint {

namespace {

// Text is laid out against a 72-dpi device so that one font point is one canvas point.
QPaintDevice* referenceDevice()
{
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QTextOption singleLineOption(QTextOption::WrapMode wrap)
{
    QTextOption option;
    option.setWrapMode(wrap);
    option.setUseDesignMetrics(true);
    return option;
}

// One box pass of radius r along rows (stride 1) or columns, for `count` lines of `length` values.
void boxPass(uint8_t* data, int length, int count, int step, int lineStep, int r, std::vector<uint8_t>& scratch)
{
    if (r <= 0)
        return;
    scratch.resize(size_t(length));
    const int width = 2 * r + 1;
    for (int line = 0; line < count; ++line) {
        uint8_t* base = data + ptrdiff_t(line) * lineStep;
        for (int i = 0; i < length; ++i)
            scratch[size_t(i)] = base[ptrdiff_t(i) * step];
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < length) ? scratch[size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            base[ptrdiff_t(i) * step] = uint8_t((sum + width / 2) / width);
            const int out = i - r;
            const int in = i + r + 1;
            sum += (in < length ? scratch[size_t(in)] : 0) - (out >= 0 ? scratch[size_t(out)] : 0);
        }
    }
}

// Three box passes per axis approximate a Gaussian of `sigma` pixels.
void gaussianBlur(QImage& mask, double sigma)
{
    if (sigma <= 0.01)
        return;
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4));
    std::vector<uint8_t> scratch;
    uint8_t* bits = mask.bits();
    const int stride = int(mask.bytesPerLine());
    for (int pass = 0; pass < 3; ++pass) {
        const int r = ((pass < m ? lower : upper) - 1) / 2;
        boxPass(bits, mask.width(), mask.height(), 1, stride, r, scratch);
        boxPass(bits, mask.height(), mask.width(), stride, 1, r, scratch);
    }
}

// The shape filled into a mask of `size` through `toMask`, blurred by `sigma` mask pixels and tinted.
QImage shadowPicture(const QPainterPath& path, const QBrush& brush, const QTransform& toMask, QSize size, double sigma,
    const QColor& color)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.setTransform(toMask);
        maskPainter.fillPath(path, brush);
    }
    gaussianBlur(mask, sigma);

    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb colour = color.rgba();
    const uint32_t alpha = uint32_t(qAlpha(colour));
    for (int y = 0; y < mask.height(); ++y) {
        const uint8_t* in = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const uint32_t a = (in[x] * alpha + 127) / 255;
            out[x] = qRgba(int((qRed(colour) * a + 127) / 255), int((qGreen(colour) * a + 127) / 255),
                int((qBlue(colour) * a + 127) / 255), int(a));
        }
    }
    return tinted;
}

// The device's area in the painter's coordinates. The painter's combined transform ends in the device's pixels;
// a widget gives its size in points, other devices in pixels. The device transform adds what lies below, such as
// the offset of a widget within the picture it is drawn into.
QRectF paintArea(QPainter& painter)
{
    QRectF area;
    if (QPaintDevice* device = painter.device()) {
        const double ratio = device->devType() == QInternal::Widget ? device->devicePixelRatioF() : 1;
        area = painter.combinedTransform().inverted().mapRect(
            QRectF(0, 0, device->width() * ratio, device->height() * ratio));
    }
    if (painter.hasClipping())
        area = area.intersected(painter.clipBoundingRect());
    return area;
}

// `picture` moved right by `by.x()` and down by `by.y()` 256ths of a pixel (each 0 to 255), each pixel weighing its
// neighbours bilinearly; one pixel wider and taller.
QImage shiftedBy(const QImage& picture, QPoint by)
{
    const int width = picture.width();
    const int height = picture.height();
    QImage shifted(width + 1, height + 1, QImage::Format_ARGB32_Premultiplied);
    if (shifted.isNull())
        return shifted;
    const uint32_t weightX[2] = {uint32_t(256 - by.x()), uint32_t(by.x())};
    const uint32_t weightY[2] = {uint32_t(256 - by.y()), uint32_t(by.y())};
    const auto at = [&](int x, int y) -> QRgb {
        return x >= 0 && x < width && y >= 0 && y < height ? reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x]
                                                           : 0;
    };
    for (int y = 0; y <= height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(shifted.scanLine(y));
        for (int x = 0; x <= width; ++x) {
            uint32_t sums[4] = {1u << 15, 1u << 15, 1u << 15, 1u << 15};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const QRgb pixel = at(x - i, y - j);
                    const uint32_t weight = weightX[i] * weightY[j];
                    for (int c = 0; c < 4; ++c)
                        sums[c] += (pixel >> (8 * c) & 0xff) * weight;
                }
            out[x] = (sums[0] >> 16) | (sums[1] >> 16) << 8 | (sums[2] >> 16) << 16 | (sums[3] >> 16) << 24;
        }
    }
    return shifted;
}

// The tinted shadow picture of `key`, from the cache or made and kept there.
QImage cachedShadow(const ShadowKey& key, const QPainterPath& path, const QBrush& brush, const QTransform& toMask,
    QSize size, double sigma, const QColor& color)
{
    if (std::optional<QImage> kept = ShadowCache::shared().find(key))
        return *std::move(kept);
    QImage tinted = shadowPicture(path, brush, toMask, size, sigma, color);
    ShadowCache::shared().keep(key, tinted);
    return tinted;
}

// Blurs below this many mask pixels are too sharp to be moved by a fraction of a pixel within a level.
constexpr double sharpestMovedBlur = 2;

// A solid shape's whole shadow, blurred with the shape's top left corner on a whole mask pixel, so that the shape
// moved by any fraction of a pixel reuses it: the picture is then moved by that fraction as it is drawn. `onDevice`
// is the shape in device pixels; the shadow is drawn in device pixels.
void castMovableShadow(QPainter& painter, const QPainterPath& onDevice, const QBrush& brush, const Shadow& shadow,
    double sigma, int margin, int scale)
{
    const QPointF corner = onDevice.boundingRect().topLeft();
    // The shape from its corner and the blur, in 64ths of a pixel, so that equal shapes anywhere have equal keys and a
    // shape that changes by a hair, as a pointer does while the camera settles, keeps its key mostly: that changes the
    // shadow by a tenth of a level at most.
    const auto step = [](double value) { return std::round(value * 64) / 64; };
    QPainterPath placed = onDevice;
    for (int i = 0; i < placed.elementCount(); ++i) {
        const QPainterPath::Element element = placed.elementAt(i);
        placed.setElementPositionAt(i, step(element.x - corner.x()), step(element.y - corner.y()));
    }
    const QRectF shape = placed.boundingRect();
    const double blur = step(sigma / scale);
    const int pad = (margin + scale - 1) / scale + 1;
    // A side that wavers by a step about a whole or a half number of pixels keeps its size; the pad holds the rest.
    const auto across = [&](double extent) { return int(std::floor(extent / scale + 0.125)) + 2 + 2 * pad; };
    const QSize size(across(shape.right()), across(shape.bottom()));
    const QTransform toMask
        = QTransform::fromTranslate(pad * scale, pad * scale) * QTransform::fromScale(1.0 / scale, 1.0 / scale);
    const ShadowKey key(placed, toMask, brush.color(), size, blur, shadow.color);
    const QImage tinted = cachedShadow(key, placed, brush, toMask, size, blur, shadow.color);
    // The offset lands on whole device pixels; the shape keeps its fraction.
    const QPointF origin = corner - QPointF(pad * scale, pad * scale)
        + (scale == 1 ? QPointF(std::floor(shadow.dx + 0.5), std::floor(shadow.dy + 0.5))
                      : QPointF(shadow.dx, shadow.dy));
    painter.save();
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    if (scale > 1) {
        // A scaled picture is drawn at its fractional place.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(origin, QSizeF(size * scale)), tinted);
    } else {
        // An unscaled one would be drawn at the nearest whole pixel: it is moved by the fraction first.
        QPoint whole(int(std::floor(origin.x())), int(std::floor(origin.y())));
        QPoint fraction(
            int(std::lround((origin.x() - whole.x()) * 256)), int(std::lround((origin.y() - whole.y()) * 256)));
        if (fraction.x() == 256) {
            whole.rx() += 1;
            fraction.rx() = 0;
        }
        if (fraction.y() == 256) {
            whole.ry() += 1;
            fraction.ry() = 0;
        }
        painter.drawImage(whole, fraction.isNull() ? tinted : shiftedBy(tinted, fraction));
    }
    painter.restore();
}

// Shadows of solid shapes are blurred once and then reused from the shared cache: wherever the shape lies when its
// shadow is mostly in view, else where it stays put.
void castShadow(QPainter& painter, const QPainterPath& path, const QBrush& brush, const Shadow& shadow)
{
    const QTransform toDevice = painter.deviceTransform();
    const double sigma = std::max(shadow.blur, 0.0) / 2;
    const int margin = int(std::ceil(3 * sigma)) + 2;
    const QPainterPath onDevice = toDevice.map(path);
    const QRectF shape = onDevice.boundingRect();
    // The device's pixels the painter may reach, its clip applied.
    const QRect canvas = toDevice.mapRect(paintArea(painter)).toAlignedRect();
    const QRect cast
        = shape.translated(shadow.dx, shadow.dy).toAlignedRect().adjusted(-margin, -margin, margin, margin);
    const QRect visible = cast.intersected(canvas);
    if (visible.isEmpty())
        return;
    const int scale = sigma >= 16 ? 4 : sigma >= 6 ? 2 : 1;
    // A shadow mostly in view is blurred whole, so that it is kept as it moves; the painter's clip cuts it.
    const auto area = [](const QRect& rect) { return qint64(rect.width()) * rect.height(); };
    if (brush.style() == Qt::SolidPattern && 2 * area(visible) >= area(cast) && sigma / scale >= sharpestMovedBlur) {
        castMovableShadow(painter, onDevice, brush, shadow, sigma, margin, scale);
        return;
    }
    // The part of the shape whose blurred shadow can reach the visible area.
    const QRect source = visible.translated(-int(std::floor(shadow.dx)), -int(std::floor(shadow.dy)))
                             .adjusted(-margin - 1, -margin - 1, margin + 1, margin + 1)
                             .intersected(shape.toAlignedRect().adjusted(-1, -1, 1, 1));
    if (source.isEmpty())
        return;
    const int pad = (margin + scale - 1) / scale + 1;
    const QPoint origin = source.topLeft() - QPoint(pad * scale, pad * scale);
    const QSize size((source.width() + scale - 1) / scale + 2 * pad, (source.height() + scale - 1) / scale + 2 * pad);
    const QTransform toMask = toDevice * QTransform::fromTranslate(-origin.x(), -origin.y())
        * QTransform::fromScale(1.0 / scale, 1.0 / scale);
    // Only a solid fill is known by its colour alone.
    const QImage tinted = brush.style() == Qt::SolidPattern
        ? cachedShadow(ShadowKey(path, toMask, brush.color(), size, sigma / scale, shadow.color), path, brush, toMask,
            size, sigma / scale, shadow.color)
        : shadowPicture(path, brush, toMask, size, sigma / scale, shadow.color);
    painter.save();
    // Device pixels from here on, whatever offset and pixel ratio lie below the painter's transform.
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(origin.x() + shadow.dx, origin.y() + shadow.dy, size.width() * double(scale),
                          size.height() * double(scale)),
        tinted);
    painter.restore();
}

} // namespace

Stops evenly(const std::vector<QColor>& colours)
{
    Stops stops;
    const size_t n = colours.size();
    for (size_t i = 0; i < n; ++i)
        stops.emplace_back(n > 1 ? double(i) / double(n - 1) : 0.0, colours[i]);
    return stops;
}

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r <= 0)
        path.addRect(rect);
    else
        path.addRoundedRect(rect, r, r);
    return path;
}

void fill(QPainter& painter, const QPainterPath& path, const QBrush& brush, const std::optional<Shadow>& shadow)
{
    if (shadow && shadow->color.alpha() > 0)
        castShadow(painter, path, brush, *shadow);
    painter.fillPath(path, brush);
}

namespace {

void setStops(QGradient& gradient, const Stops& stops)
{
    QGradientStops qstops;
    for (const auto& [at, colour] : stops)
        qstops.append({std::clamp(at, 0.0, 1.0), colour});
    gradient.setStops(qstops);
}

} // namespace

void linearGradient(QPainter& painter, QPointF from, QPointF to, const Stops& stops)
{
    QLinearGradient gradient(from, to);
    gradient.setSpread(QGradient::PadSpread);
    setStops(gradient, stops);
    const QRectF area = paintArea(painter);
    if (!area.isEmpty())
        painter.fillRect(area, gradient);
}

void glow(QPainter& painter, QPointF centre, double radius, const QColor& colour, double alpha)
{
    if (radius <= 0)
        return;
    QColor inner = colour;
    inner.setAlphaF(float(alpha));
    QColor outer = colour;
    outer.setAlphaF(0);
    QRadialGradient gradient(centre, radius);
    setStops(gradient, {{0.0, inner}, {1.0, outer}});
    const QRectF area = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.fillRect(area, gradient);
}

QFont uiFont(double size, bool emphasized)
{
    QFont font;
    font.setFamilies({QStringLiteral("Inter"), QStringLiteral("Helvetica Neue")});
    font.setPointSizeF(std::max(size, 0.01));
    font.setWeight(emphasized ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

TextLine::TextLine(const QString& text, const QFont& font)
    : text_(text)
    , font_(font)
{
    QTextLayout layout(text, font, referenceDevice());
    layout.setTextOption(singleLineOption(QTextOption::NoWrap));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(std::numeric_limits<int>::max() / 256.0);
    layout.endLayout();
    if (!line.isValid())
        return;
    width_ = line.naturalTextWidth();
    ascent_ = line.ascent();
    descent_ = line.descent();
    runs_ = layout.glyphRuns();
}

TextLine TextLine::truncated(double maxWidth) const
{
    if (width_ <= maxWidth)
        return *this;
    static const QString ellipsis = QStringLiteral("…");
    // Longest prefix that still fits with the ellipsis after it.
    qsizetype low = 0;
    qsizetype high = text_.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (TextLine(text_.left(mid) + ellipsis, font_).width() <= maxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && text_.at(low - 1).isHighSurrogate())
        --low;
    return TextLine(text_.left(low) + ellipsis, font_);
}

void TextLine::drawAtBaseline(QPainter& painter, QPointF origin, const QColor& colour) const
{
    painter.save();
    painter.setPen(colour);
    for (const QGlyphRun& run : runs_)
        painter.drawGlyphRun(QPointF(origin.x(), origin.y() - ascent_), run);
    painter.restore();
}

void TextLine::drawCentred(QPainter& painter, QPointF centre, const QColor& colour) const
{
    drawAtBaseline(painter, QPointF(centre.x() - width_ / 2, centre.y() + (ascent_ - descent_) / 2), colour);
}

void TextLine::drawLeft(QPainter& painter, double x, double y, const QColor& colour) const
{
    drawAtBaseline(painter, QPointF(x, y + (ascent_ - descent_) / 2), colour);
}

std::vector<QString> breakLines(const QString& text, const QFont& font, double width, int maxLines)
{
    std::vector<QString> lines;
    QTextLayout layout(text, font, referenceDevice());
    layout.setTextOption(singleLineOption(QTextOption::WrapAtWordBoundaryOrAnywhere));
    layout.beginLayout();
    qsizetype offset = 0;
    while (int(lines.size()) < maxLines && offset < text.size()) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (line.textLength() < 1)
            break;
        lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
        offset = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (offset < text.size() && int(lines.size()) == maxLines)
        lines.push_back(text.mid(offset));
    return lines;
}

} // namespace kestrava::paint
