#include "shell/kit/Paint.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// Rounded fills and borders, thin, thick and dashed, over more rows than one band has at any ratio; the left half
// only when `clipped`, as a clip the painter already has.
QImage shapes(qreal ratio, bool clipped, bool banded)
{
    QImage image(QSize(240, 130) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (clipped)
        painter.setClipRect(QRect(0, 0, 120, 130));
    const auto paint = [&painter] {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(3, 5, 200, 54), 7, 7);
        painter.fillPath(shape, QColor(80, 90, 200, 60));
        QPen dashed(QColor(20, 30, 40), 1);
        dashed.setDashPattern({4, 3});
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(3.5, 5.5, 199, 53), 6.5, 6.5);
        painter.setPen(QPen(QColor(200, 30, 40), 2.5));
        painter.drawRoundedRect(QRectF(10.25, 65.25, 150, 60), 6, 6);
    };
    if (banded)
        paintInBands(painter, QRect(0, 0, 240, 130), paint);
    else
        paint();
    return image;
}

} // namespace

TEST(PaintTest, PaintingInBandsLeavesTheSamePixelsAtEveryRatio)
{
    for (const qreal ratio : {1.0, 1.1, 1.25, 1.5, 2.0, 3.0}) {
        for (const bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << (clipped ? ", clipped" : ""));
            EXPECT_EQ(shapes(ratio, clipped, true), shapes(ratio, clipped, false));
        }
    }
}
