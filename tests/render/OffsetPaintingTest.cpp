/*
 * Checks that gradients and shadows land in the right place when the painter's origin or scale
 * differs from that of the picture beneath it. windowWith runs a paint function inside a child
 * widget at (300, 150) and grabs the whole window, and pointIs then reads the result in window
 * points. The last test needs no widget: it paints on an image of two pixels a point.
 */
#include "Pixels.h"
#include "render/Painting.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace kestrava {
namespace {

using testing::canvasImage;
using testing::pixelNear;

// A child that paints itself through `paint`, placed away from its window's corner, as the stage's layers are.
class PaintedChild : public QWidget {
public:
    PaintedChild(QWidget* parent, std::function<void(QPainter&)> paint)
        : QWidget(parent)
        , paint_(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

QImage windowWith(std::function<void(QPainter&)> paint)
{
    QWidget window;
    window.resize(600, 400);
    window.setStyleSheet(QStringLiteral("background: white"));
    window.setAutoFillBackground(true);
    // The window owns the child and deletes it on return. The child's (0, 0) becomes the window's
    // (300, 150).
    auto* child = new PaintedChild(&window, std::move(paint));
    child->setGeometry(300, 150, 200, 200);
    return window.grab().toImage();
}

// Whether the window's point (x, y) has `colour`, at whatever pixel ratio the window was drawn.
::testing::AssertionResult pointIs(const QImage& image, double x, double y, QColor colour)
{
    // At a ratio of 2, point (301, 151) is read at pixel (602, 302).
    const double r = image.devicePixelRatio();
    return pixelNear(image, int(x * r), int(y * r), colour, 8);
}

TEST(OffsetPaintingTest, AGradientFillsAllOfAChildAwayFromItsWindowsCorner)
{
    const QImage image = windowWith([](QPainter& p) {
        paint::linearGradient(p, QPointF(0, 0), QPointF(200, 0), {{0, QColor(Qt::black)}, {1, QColor(Qt::black)}});
    });
    // The child spans 300 to 500 across and 150 to 350 down, so these points lie just inside its
    // corners. Both stops are black, so a part left unfilled would show up white.
    for (const QPointF at : {QPointF(301, 151), QPointF(498, 151), QPointF(301, 348), QPointF(498, 348)})
        EXPECT_TRUE(pointIs(image, at.x(), at.y(), Qt::black));
    EXPECT_TRUE(pointIs(image, 298, 148, Qt::white));
}

TEST(OffsetPaintingTest, AShadowFallsUnderItsShapeInAChildAwayFromItsWindowsCorner)
{
    const QImage image = windowWith([](QPainter& p) {
        paint::fill(p, paint::roundedRect(QRectF(50, 50, 100, 100), 0), QColor(Qt::black),
            paint::Shadow{QColor(0, 0, 0), 0, 0, 30});
    });
    // The shadow's offset is in pixels.
    const double bottom = 300 + 30 / image.devicePixelRatio();
    // The square covers 350 to 450 across and 200 to 300 down in the window. Its shadow ends at
    // 330 at a ratio of 1 and at 315 at a ratio of 2, so bottom - 4 is below the square in both
    // cases.
    EXPECT_TRUE(pointIs(image, 400, 250, Qt::black)) << "the square";
    EXPECT_TRUE(pointIs(image, 400, bottom - 4, Qt::black)) << "its shadow";
    EXPECT_TRUE(pointIs(image, 400, bottom + 6, Qt::white));
    EXPECT_TRUE(pointIs(image, 100, 100, Qt::white)) << "nothing where the child's points would be in the window";
}

TEST(OffsetPaintingTest, AShadowFallsUnderItsShapeOnAPictureOfTwoPixelsAPoint)
{
    QImage image = canvasImage(400, 400, Qt::white);
    // Must be set before the painter begins, so that the painter's coordinates count as points.
    image.setDevicePixelRatio(2);
    QPainter painter(&image);
    paint::fill(painter, paint::roundedRect(QRectF(50, 50, 100, 100), 0), QColor(Qt::black),
        paint::Shadow{QColor(0, 0, 0), 0, 0, 30});
    painter.end();

    EXPECT_TRUE(pixelNear(image, 200, 200, Qt::black, 8)) << "the square, in pixels";
    EXPECT_TRUE(pixelNear(image, 200, 320, Qt::black, 8)) << "its shadow, 30 pixels below";
    // The square ends at pixel 300 and its shadow at 330. An offset taken in points would reach
    // 360 and blacken this pixel.
    EXPECT_TRUE(pixelNear(image, 200, 340, Qt::white, 8));
}

} // namespace
} // namespace kestrava
