/*
 * Paints a brushed-metal backdrop into in-memory images and reads the pixels back. One helper
 * covers a whole fresh canvas with a palette; the tests then look at opacity, at how portrait
 * relates to landscape, and at what a draw leaves behind on the canvas and on the painter.
 */
#include "render/BrushedMetal.h"

#include "Pixels.h"

#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

using testing::canvasImage;

QImage metal(const BrushedMetal::Palette& palette, int width, int height)
{
    QImage image = canvasImage(width, height);
    QPainter painter(&image);
    BrushedMetal::draw(palette, painter, QRectF(0, 0, width, height));
    return image;
}

TEST(BrushedMetalTest, FillsTheWholeRectangleOpaquely)
{
    for (const auto& palette : {BrushedMetal::cobalt(), BrushedMetal::alloy(), BrushedMetal::copper()}) {
        const QImage image = metal(palette, 320, 180);
        // Samples every seventh pixel in both directions to keep three palettes quick; a narrower
        // gap can slip between samples.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << ", " << y;
    }
}

TEST(BrushedMetalTest, PortraitIsTheLandscapeDesignTurnedAQuarter)
{
    const QImage landscape = metal(BrushedMetal::cobalt(), 320, 180);
    const QImage portrait = metal(BrushedMetal::cobalt(), 180, 320);
    const QImage turned = landscape.transformed(QTransform().rotate(90));
    ASSERT_EQ(turned.size(), portrait.size());
    EXPECT_LT(testing::differingShare(turned, portrait, 12), 0.02);
}

TEST(BrushedMetalTest, PaintsOnlyInsideItsRectangleAndRestoresThePainter)
{
    QImage image = canvasImage(200, 200);
    QPainter painter(&image);
    painter.translate(3, 4);
    const QTransform before = painter.transform();
    BrushedMetal::draw(BrushedMetal::copper(), painter, QRectF(40, 50, 64, 36));
    EXPECT_EQ(painter.transform(), before);
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // The translation by (3, 4) shifts the rectangle: 40 + 3 = 43 to 43 + 64 = 107 across
            // and 50 + 4 = 54 to 54 + 36 = 90 down, right and bottom edges excluded.
            const bool inside = x >= 43 && x < 107 && y >= 54 && y < 90;
            if (!inside) {
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << ", " << y;
            }
        }
    EXPECT_EQ(qAlpha(image.pixel(70, 70)), 255);
}

} // namespace
} // namespace kestrava
