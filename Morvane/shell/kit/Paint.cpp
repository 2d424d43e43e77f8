#include "shell/kit/Paint.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrava {

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

QColor mix(const QColor& from, const QColor& to, double t)
{
    const auto channel = [t](float a, float b) { return a + (b - a) * static_cast<float>(t); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
        channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

QPixmap keepTinted(QImage shape, const QColor& colour, qreal devicePixelRatio, const QString& key)
{
    {
        QPainter p(&shape);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shape.rect(), colour);
    }
    QPixmap result = QPixmap::fromImage(std::move(shape));
    result.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, result);
    return result;
}

void paintInBands(QPainter& painter, const QRect& area, const std::function<void()>& paint)
{
    // At most 44 device rows a band (a voice line is one band, a scene block two), in whole multiples of 4 points
    // so that the bands meet on device pixels at any ratio in quarter steps.
    const double ratio = painter.device() ? std::max(painter.device()->devicePixelRatio(), 1.0) : 1.0;
    const int band = std::max(4, static_cast<int>(std::floor(44 / ratio / 4)) * 4);
    for (int top = area.top(); top <= area.bottom(); top += band) {
        painter.save();
        painter.setClipRect(
            QRect(area.left(), top, area.width(), std::min(band, area.bottom() + 1 - top)), Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

} // namespace kestrava
