#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

namespace kestrava::bench {

// A recorded page of 1440x810 points at `pixelsPerPoint` pixels a point: bars and text that move with `index`, so
// that encoders see real motion.
inline QImage recordedPage(int index, int pixelsPerPoint = 1)
{
    const QSize size(1440, 810);
    QImage image(size * pixelsPerPoint, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(245, 246, 248));
    QPainter painter(&image);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    for (int row = 0; row < 12; ++row) {
        const int x = (index * 7 + row * 97) % size.width();
        painter.fillRect(QRect(x, 40 + row * 64, 320, 40), QColor::fromHsv((row * 30 + index) % 360, 120, 220));
        painter.drawText(QPoint(40, 70 + row * 64), QStringLiteral("Row %1 of frame %2").arg(row).arg(index));
    }
    return image;
}

} // namespace kestrava::bench
