#include "render/Backdrop.h"

#include "Pixels.h"
#include "model/EnumCases.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

using testing::canvasImage;
using testing::pixelNear;

QImage painted(BackdropPreset preset, int width = 320, int height = 180)
{
    QImage image = canvasImage(width, height);
    QPainter painter(&image);
    Backdrop::draw(preset, painter, QRectF(0, 0, width, height));
    return image;
}

TEST(BackdropTest, EveryPresetFillsItsRectangleAndNothingElse)
{
    for (const BackdropPreset preset : allCases<BackdropPreset>()) {
        QImage image = canvasImage(200, 150);
        QPainter painter(&image);
        painter.setOpacity(1);
        const QTransform before = painter.transform();
        Backdrop::draw(preset, painter, QRectF(30, 20, 120, 90));
        EXPECT_EQ(painter.transform(), before);
        EXPECT_FALSE(painter.hasClipping());
        painter.end();
        for (int y = 0; y < 150; y += 2)
            for (int x = 0; x < 200; x += 2) {
                const bool inside = x >= 30 && x < 150 && y >= 20 && y < 110;
                ASSERT_EQ(qAlpha(image.pixel(x, y)), inside ? 255 : 0)
                    << storedName(preset).toStdString() << " at " << x << ", " << y;
            }
    }
}

TEST(BackdropTest, GradientRecipesRunFromTopToBottom)
{
    const QImage light = painted(BackdropPreset::minimalLight);
    EXPECT_TRUE(pixelNear(light, 10, 0, QColor(246, 245, 241), 2));
    EXPECT_TRUE(pixelNear(light, 10, 179, QColor(228, 227, 221), 2));

    const QImage dark = painted(BackdropPreset::obsidianDark);
    EXPECT_TRUE(pixelNear(dark, 0, 179, QColor(8, 8, 10), 4));
    // The glow at the top centre lifts it above the plain top colour.
    EXPECT_GT(qRed(dark.pixel(160, 0)), 23 + 5);
}

TEST(BackdropTest, TideAndDuskShareTheFoldsInTwoPalettes)
{
    const QImage tide = painted(BackdropPreset::tide);
    const QImage dusk = painted(BackdropPreset::dusk);
    // At the top-left corner only the first layer shows, at its first colour.
    EXPECT_TRUE(pixelNear(tide, 0, 0, QColor(173, 238, 221), 3));
    EXPECT_TRUE(pixelNear(dusk, 0, 0, QColor(255, 224, 182), 3));
    // The bottom right lies under every fold; the last layer ends on its deepest colour.
    EXPECT_TRUE(pixelNear(tide, 319, 179, QColor(17, 29, 82), 8));
    EXPECT_TRUE(pixelNear(dusk, 319, 179, QColor(47, 23, 43), 8));
}

} // namespace
} // namespace kestrava
