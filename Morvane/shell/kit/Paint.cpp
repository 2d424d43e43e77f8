#include "shell/kit/Paint.h"

#include <QPainter>
#include <QPixmapCache>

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

} // namespace kestrava
