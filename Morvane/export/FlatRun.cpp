#include "export/FlatRun.h"

#include "base/RowBands.h"
#include "model/ExportError.h"

#include <QPainter>

#include <cstring>
#include <span>

namespace kestrava {

namespace {

// The pixels of `area` copied from `from` into `into`, both of one size and format.
void copyPixels(const QImage& from, const QRegion& area, QImage& into)
{
    for (const QRect& part : area)
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(into.scanLine(y) + part.left() * 4, from.constScanLine(y) + part.left() * 4,
                static_cast<size_t>(part.width()) * 4);
}

// The frames at `times` drawn into `canvas`, which holds the frame they are drawn from: for each, the part of
// `changing` on the canvas is put back from `under` (whose top left lies at `from` on the canvas) and that frame's
// overlay drawn there.
void drawChanges(const VudovaScene& scene, const QImage& under, QPoint from, const QRect& changing,
    std::span<const double> times, QImage& canvas, const EachFrame& each)
{
    const QRect area = changing & canvas.rect();
    for (const double time : times) {
        if (!area.isEmpty()) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                std::memcpy(canvas.scanLine(y) + area.left() * 4,
                    under.constScanLine(y - from.y()) + (area.left() - from.x()) * 4,
                    static_cast<size_t>(area.width()) * 4);
            QPainter painter(&canvas);
            painter.setClipRect(area);
            scene.drawOverlay(time, painter);
        }
        each(canvas, changing);
    }
}

QRect changeFrom(const VudovaScene& scene, double from, std::span<const double> times)
{
    QRect changing;
    for (const double time : times)
        changing |= scene.overlayChange(from, time);
    return changing;
}

} // namespace

QImage flatUnderlay(const VudovaScene& scene, QSize size)
{
    QImage underlay(size, QImage::Format_ARGB32_Premultiplied);
    if (underlay.isNull())
        throw ExportError::cannotStart(QStringLiteral("out of memory"));
    underlay.fill(Qt::transparent);
    const qsizetype stride = underlay.bytesPerLine();
    uchar* bits = underlay.bits();
    inRowBands(size.height(), bandsForPixels(static_cast<long long>(size.width()) * size.height()), 1,
        [&](int first, int last) {
            QImage band(bits + first * stride, size.width(), last - first, stride, underlay.format());
            QPainter painter(&band);
            painter.translate(0, -first);
            scene.drawUnderlay(painter);
        });
    return underlay;
}

void drawFlatRun(const VudovaScene& scene, const QImage& underlay, const QImage& recorded,
    const std::vector<double>& times, QImage& canvas, const EachFrame& each, FlatPage* keep)
{
    if (times.empty())
        return;
    const double first = times.front();
    const std::span<const double> later = std::span(times).subspan(1);
    // The underlay is left out where the page paints over it anyway.
    const bool opaque = !recorded.isNull() && !recorded.hasAlphaChannel();
    copyPixels(underlay, QRegion(canvas.rect()) - (opaque ? scene.pageCover(first) : QRegion()), canvas);
    scene.drawContent(recorded, first, canvas);
    const QRect changing = changeFrom(scene, first, later);
    if (keep)
        *keep = {canvas.copy(), first};
    // What lies under the changing part of the overlay, put back before each later frame's overlay: the page kept
    // (shared, as `each` may hand it on), else a copy of that part.
    const QImage under = keep ? keep->page : changing.isEmpty() ? QImage() : canvas.copy(changing);
    const QPoint origin = keep ? QPoint() : changing.topLeft();
    {
        QPainter painter(&canvas);
        scene.drawOverlay(first, painter);
    }
    each(canvas, std::nullopt);
    drawChanges(scene, under, origin, changing, later, canvas, each);
}

void drawFlatRunFrom(const VudovaScene& scene, const FlatPage& from, const std::vector<double>& times, QImage& canvas,
    const EachFrame& each)
{
    if (times.empty())
        return;
    const QRect changing = changeFrom(scene, from.time, times);
    copyPixels(from.page, QRegion(canvas.rect()), canvas);
    {
        QPainter painter(&canvas);
        scene.drawOverlay(times.front(), painter);
    }
    each(canvas, changing);
    drawChanges(scene, from.page, QPoint(), changing, std::span(times).subspan(1), canvas, each);
}

} // namespace kestrava
