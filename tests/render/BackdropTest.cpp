/*
 * Checks the drawn backdrops by reading single pixels, and the fixed pairing of film templates
 * with presets. Drawing is tried into a rectangle away from the canvas origin, to show that a
 * preset keeps to it and leaves the painter's transform and clipping as they were. The colour
 * tests draw a whole canvas and compare points on its edges and corners within small tolerances.
 */
#include "render/Backdrop.h"

#include "Pixels.h"
#include "model/EnumCases.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

using testing::canvasImage;
using testing::pixelNear;

// At the default size the last column is 319 and the last row 179, which is where the tests sample
// the far ends.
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
        // Ends painting before the pixels are read.
        painter.end();
        for (int y = 0; y < 150; y += 2)
            for (int x = 0; x < 200; x += 2) {
                // The far edges are exclusive: with x from 30 and a width of 120, column 148 is
                // inside and 150 outside, and steps of two reach both.
                const bool inside = x >= 30 && x < 150 && y >= 20 && y < 110;
                // A wrong fill could fail at thousands of pixels, so the first one ends the test.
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

TEST(BackdropTest, EveryCameraTemplateHasItsBackdrop)
{
    using T = FilmTemplate;
    using B = BackdropPreset;
    const std::pair<T, B> table[] = {
        {T::impact, B::obsidianDark}, {T::whip, B::tide}, {T::pulse, B::cobalt}, {T::rush, B::obsidianDark},
        {T::replay, B::dusk}, {T::orbit, B::obsidianDark}, {T::grazing, B::obsidianDark}, {T::lift, B::obsidianDark},
        {T::dolly, B::warmGraphite}, {T::crane, B::dusk}, {T::firstTake, B::alloy}, {T::contrast, B::copper},
        {T::loupe, B::minimalLight}, {T::desk, B::copper}, {T::wide, B::alloy}, {T::carousel, B::dusk},
        {T::stack, B::tide}, {T::sweep, B::minimalLight}, {T::macro, B::obsidianDark}, {T::gallery, B::obsidianDark},
        {T::follow, B::cobalt}, {T::spot, B::warmGraphite}, {T::steps, B::warmGraphite}, {T::glide, B::alloy},
        {T::overview, B::minimalLight},
    };
    // A template added without a row here makes the counts differ. Each template stands in the
    // table once, so equal counts mean that none is left out.
    ASSERT_EQ(std::size(table), allCases<FilmTemplate>().size());
    for (const auto& [film, backdrop] : table)
        EXPECT_EQ(Backdrop::forTemplate(film), backdrop) << storedName(film).toStdString();
}

} // namespace
} // namespace kestrava
