#include "export/FlatRun.h"

#include "base/RowBands.h"
#include "model/ExportError.h"

#include <QPainter>

#include <cstring>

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
    const std::vector<double>& times, QImage& canvas, const EachFrame& each)
{
    if (times.empty())
        return;
    const double first = times.front();
    // The underlay is left out where the page paints over it anyway.
    const bool opaque = !recorded.isNull() && !recorded.hasAlphaChannel();
    copyPixels(underlay, QRegion(canvas.rect()) - (opaque ? scene.pageCover(first) : QRegion()), canvas);
    scene.drawContent(recorded, first, canvas);
    QRect changing;
    for (size_t i = 1; i < times.size(); ++i)
        changing |= scene.overlayChange(first, times[i]);
    // What lies under the changing part of the overlay, put back before each later frame's overlay.
    const QImage under = changing.isEmpty() ? QImage() : canvas.copy(changing);
    {
        QPainter painter(&canvas);
        scene.drawOverlay(first, painter);
    }
    each(canvas, std::nullopt);
    for (size_t i = 1; i < times.size(); ++i) {
        if (!changing.isEmpty()) {
            QImage patch = under.copy();
            {
                QPainter painter(&patch);
                painter.translate(-changing.topLeft());
                scene.drawOverlay(times[i], painter);
            }
            QPainter painter(&canvas);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(changing.topLeft(), patch);
        }
        each(canvas, changing);
    }
}

} // namespace kestrava
