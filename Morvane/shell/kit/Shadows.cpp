/*
 * Draws a black rounded rectangle, blurs its alpha and has it tinted under a cache key, then
 * paints shadows by stretching that picture. `paint` asks `picture` for a square just large enough
 * for the corners, so rectangles of many sizes share one picture. `reach` sets the margin in both,
 * which keeps the picture and its target aligned.
 */
#include "shell/kit/Shadows.h"

#include "shell/kit/Paint.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrava {

namespace {

// One pass of a box blur of `radius` over the alpha of a premultiplied picture, along rows or columns.
void boxBlur(QImage& image, int radius, bool rows)
{
    const int lines = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    // The old alphas are copied first, as the loop overwrites pixels that the moving window still
    // has to subtract.
    std::vector<int> alpha(static_cast<std::size_t>(length));
    const int width = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        const auto pixel = [&](int i) -> QRgb& {
            const int x = rows ? i : l;
            const int y = rows ? l : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i)
            alpha[static_cast<std::size_t>(i)] = qAlpha(pixel(i));
        // The sum starts as the window round pixel 0 and then slides. With radius 2, going from
        // pixel 3 to 4 drops pixel 1 and adds pixel 6. Places past either end count as 0.
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? alpha[static_cast<std::size_t>(i)] : 0;
        for (int i = 0; i < length; ++i) {
            const int a = sum / width;
            pixel(i) = qRgba(0, 0, 0, a);
            const int out = i - radius;
            const int in = i + radius + 1;
            sum -= out >= 0 ? alpha[static_cast<std::size_t>(out)] : 0;
            sum += in < length ? alpha[static_cast<std::size_t>(in)] : 0;
        }
    }
}

} // namespace

int Shadows::reach(double blur)
{
    // Three blur passes of about half the blur each spread the edge by 1.5 blurs, and the extra
    // pixel takes up rounding: a blur of 2 reaches 4.
    return static_cast<int>(std::ceil(blur * 1.5)) + 1;
}

QPixmap Shadows::picture(QSizeF size, double radius, double blur, const QColor& colour, qreal devicePixelRatio)
{
    const QString key = QStringLiteral("kestrava.shadow:%1x%2:%3:%4:%5:%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius)
                            .arg(blur)
                            .arg(colour.rgba(), 8, 16)
                            .arg(devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    const int reachPixels = static_cast<int>(std::ceil(reach(blur) * devicePixelRatio));
    const QSize pixels(static_cast<int>(std::ceil(size.width() * devicePixelRatio)) + 2 * reachPixels,
        static_cast<int>(std::ceil(size.height() * devicePixelRatio)) + 2 * reachPixels);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the blur writes to the image's pixels directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(
            QRectF(reachPixels, reachPixels, size.width() * devicePixelRatio, size.height() * devicePixelRatio),
            radius * devicePixelRatio, radius * devicePixelRatio);
    }
    // Three box passes come close to a Gaussian whose spread is half the blur.
    const int box = std::max(1, static_cast<int>(std::lround(blur * devicePixelRatio / 2)));
    // Blurring rows and then columns equals a square window, at a cost that does not grow with the
    // radius.
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, box, true);
        boxBlur(image, box, false);
    }
    return keepTinted(std::move(image), colour, devicePixelRatio, key);
}

void Shadows::paint(
    QPainter& painter, const QRectF& rect, double radius, double blur, const QColor& colour, QPointF offset)
{
    if (colour.alpha() == 0 || rect.isEmpty())
        return;
    // A small shadow cut in nine: corners as they are, edges and middle stretched.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const double r = reach(blur);
    // Each corner holds the reach outside the edge, the radius, and the reach inside it. Radius 6
    // and blur 1 give a reach of 3, a corner of 12, a core of 19 and a side of 25, which leaves
    // one unit in the middle to stretch.
    const double corner = std::ceil(radius) + 2 * r;
    const double core = 2 * (std::ceil(radius) + r) + 1;
    const QPixmap shadow = picture(QSizeF(core, core), radius, blur, colour, ratio);
    const double side = core + 2 * r;
    const QRectF target = rect.translated(offset).adjusted(-r, -r, r, r);
    const double middleWidth = target.width() - 2 * corner;
    const double middleHeight = target.height() - 2 * corner;
    // A target too small for two corners gets the whole picture scaled into it. A 14 by 14 knob
    // with radius 7 and blur 2 has a target of 22 but corners of 15.
    if (middleWidth < 0 || middleHeight < 0) {
        painter.drawPixmap(target, shadow, QRectF(QPointF(), QSizeF(shadow.size())));
        return;
    }
    const double xs[] = {0, corner, side - corner};
    const double ws[] = {corner, side - 2 * corner, corner};
    const double txs[] = {target.left(), target.left() + corner, target.right() - corner};
    const double tws[] = {corner, middleWidth, corner};
    const double tys[] = {target.top(), target.top() + corner, target.bottom() - corner};
    const double ths[] = {corner, middleHeight, corner};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The source is measured in the pixmap's device pixels, hence the ratio; the target is
            // in the painter's own coordinates.
            const QRectF source(xs[column] * ratio, xs[row] * ratio, ws[column] * ratio, ws[row] * ratio);
            painter.drawPixmap(QRectF(txs[column], tys[row], tws[column], ths[row]), shadow, source);
        }
    }
}

} // namespace kestrava
