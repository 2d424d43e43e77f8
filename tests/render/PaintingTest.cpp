/*
 * Exercises the shared painting helpers by drawing on small images and comparing single pixels
 * with values worked out from the geometry. Shapes with shadows, gradients and glows are checked
 * inside, at and beyond their edges, often with a clip set, since some helpers take their extent
 * from it. The text tests measure lines, cut them and break them, and find where the glyphs really
 * landed.
 */
#include "render/Painting.h"

#include "Pixels.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

using testing::canvasImage;
using testing::pixelNear;

// One channel is enough, because the images read here are opaque and hold only greys.
int grey(const QImage& image, int x, int y) { return qRed(image.pixel(x, y)); }

struct ShadowCase {
    double blur;
};

class ShadowTest : public ::testing::TestWithParam<ShadowCase> {};

// A black square with a shadow 20 px down: the shadow's edge is half dark, the far side is untouched.
TEST_P(ShadowTest, FallsDownwardsAndBlursAroundItsEdge)
{
    const double blur = GetParam().blur;
    QImage image = canvasImage(300, 300, Qt::white);
    QPainter painter(&image);
    paint::fill(painter, paint::roundedRect(QRectF(100, 60, 100, 100), 0), QColor(Qt::black),
        paint::Shadow{QColor(0, 0, 0), blur, 0, 20});
    painter.end();

    // The square covers y from 60 to 160 and its shadow 80 to 180. The square is painted over the
    // shadow, so its inside is exactly black whatever the blur.
    EXPECT_TRUE(pixelNear(image, 150, 100, Qt::black, 0));
    // The shadow's bottom edge lies at y = 180: half covered there, solid well inside.
    EXPECT_NEAR(grey(image, 150, 180), 128, 26);
    // With blurs of 4 and 16 this reads rows 176 and 164, which lie below the square and show the
    // shadow alone.
    EXPECT_LT(grey(image, 150, 180 - int(blur)), 40);
    // Gives rows 188, 207 and 258 for blurs of 4, 16 and 48, where the shadow must have faded out.
    EXPECT_TRUE(pixelNear(image, 150, 180 + int(1.6 * blur) + 2, Qt::white));
    // Nothing above the square: the shadow only moved down.
    EXPECT_TRUE(pixelNear(image, 150, 60 - int(0.6 * blur) - 2, Qt::white, 12));
    EXPECT_TRUE(pixelNear(image, 20, 20, Qt::white, 0));
}

INSTANTIATE_TEST_SUITE_P(Blurs, ShadowTest, ::testing::Values(ShadowCase{4}, ShadowCase{16}, ShadowCase{48}));

TEST(PaintingTest, ShadowStaysInsideTheClipAndScalesWithTheShapesAlpha)
{
    QImage image = canvasImage(200, 200, Qt::white);
    QPainter painter(&image);
    // The shadow covers y from 70 to 130, so the clip at 125 cuts off its last five rows. Row 128
    // would be dark without the clip.
    painter.setClipRect(QRectF(0, 0, 200, 125));
    paint::fill(painter, paint::roundedRect(QRectF(50, 40, 60, 60), 0), QColor(0, 0, 0, 128),
        paint::Shadow{QColor(0, 0, 0), 2, 0, 30});
    painter.end();

    EXPECT_TRUE(pixelNear(image, 80, 128, Qt::white, 0));
    // The half-transparent square casts a half-dark shadow (the square itself is drawn over it).
    EXPECT_NEAR(grey(image, 80, 120), 128, 6);
    // Row 50 shows the square alone and row 85 the square over its shadow. Each layer lets about
    // half the light through, so 255 falls to about 127 and then to about 64, which shows that the
    // shadow is not cut out beneath the shape.
    EXPECT_NEAR(grey(image, 80, 50), 128, 3);
    EXPECT_NEAR(grey(image, 80, 85), 64, 6);
}

TEST(PaintingTest, RoundedCornersAreLimitedToHalfTheShorterSide)
{
    QImage image = canvasImage(100, 100);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The radius of 500 comes down to 10, half of the height of 20, so the left cap is centred on
    // (20, 20). Pixel (11, 11) is about 12 from there, outside the cap.
    paint::fill(painter, paint::roundedRect(QRectF(10, 10, 80, 20), 500), QColor(Qt::red));
    painter.end();
    // A pill: the centre of the left cap is filled, its corner is not.
    EXPECT_TRUE(pixelNear(image, 20, 20, Qt::red, 0));
    EXPECT_TRUE(pixelNear(image, 11, 11, Qt::transparent, 0));
    EXPECT_TRUE(pixelNear(image, 50, 11, Qt::red, 0));
}

TEST(PaintingTest, LinearGradientFillsTheClipFromEndToEnd)
{
    QImage image = canvasImage(120, 120);
    QPainter painter(&image);
    painter.setClipRect(QRectF(10, 10, 100, 100));
    // No rectangle is passed: the clip sets the filled area and the two points only set the
    // direction and the ends of the colours. Row 10 is sampled half a pixel in, at 0.5 / 100 of
    // the way, hence not quite pure red.
    paint::linearGradient(painter, {60, 10}, {60, 110}, paint::evenly({paint::rgb(255, 0, 0), paint::rgb(0, 0, 255)}));
    painter.end();
    EXPECT_TRUE(pixelNear(image, 60, 10, QColor(253, 0, 2), 3));
    EXPECT_TRUE(pixelNear(image, 60, 109, QColor(2, 0, 253), 3));
    EXPECT_TRUE(pixelNear(image, 60, 60, QColor(128, 0, 128), 3));
    EXPECT_TRUE(pixelNear(image, 5, 60, Qt::transparent, 0));
    EXPECT_TRUE(pixelNear(image, 60, 115, Qt::transparent, 0));
}

TEST(PaintingTest, GlowFadesToNothingAtItsRadius)
{
    QImage image = canvasImage(200, 200);
    QPainter painter(&image);
    paint::glow(painter, {100, 100}, 50, paint::rgb(20, 80, 90), 0.7);
    painter.end();
    // Alpha starts at 0.7 × 255, about 178, and is half that, 89, at 25 of the 50 pixels.
    EXPECT_TRUE(pixelNear(image, 100, 100, QColor(20, 80, 90, 178), 3));
    EXPECT_TRUE(pixelNear(image, 100, 125, QColor(20, 80, 90, 89), 4));
    EXPECT_TRUE(pixelNear(image, 100, 151, Qt::transparent, 0));
    // About 56.6 from the centre, so outside the circle though inside its bounding square.
    EXPECT_TRUE(pixelNear(image, 140, 140, Qt::transparent, 0));
}

TEST(PaintingTest, TextLineIsSizedInCanvasPointsAndTruncatedAtItsEnd)
{
    const QFont font = paint::uiFont(22, true);
    const paint::TextLine line(QStringLiteral("Checkout in one click"), font);
    EXPECT_GT(line.width(), 150);
    EXPECT_LT(line.width(), 320);
    EXPECT_NEAR(line.ascent() + line.descent(), 22 * 1.21, 3);
    // Twice the size is twice as wide.
    EXPECT_NEAR(paint::TextLine(line.text(), paint::uiFont(44, true)).width(), 2 * line.width(), 2);

    const paint::TextLine cut = line.truncated(100);
    // The limit includes the ellipsis. Chopping that one character must leave a prefix of the
    // original text.
    EXPECT_LE(cut.width(), 100);
    EXPECT_TRUE(cut.text().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(line.text().startsWith(cut.text().chopped(1)));
    // A limit equal to the line's own width still fits, so nothing is cut.
    EXPECT_EQ(line.truncated(line.width()).text(), line.text());
}

TEST(PaintingTest, TextLineIsDrawnCentredOnItsPoint)
{
    const paint::TextLine line(QStringLiteral("HHHH"), paint::uiFont(40, false));
    QImage image = canvasImage(400, 200);
    QPainter painter(&image);
    line.drawCentred(painter, {200, 100}, Qt::black);
    painter.end();
    // The bounds start inverted, so the first pixel found sets all four. If nothing is drawn, left
    // stays 400 and right 0, and the assertion below stops the test.
    int left = 400, right = 0, top = 200, bottom = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            if (qAlpha(image.pixel(x, y)) > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LT(left, right);
    // The + 1 turns the last column into its right edge: columns 150 to 249 would give a centre of
    // 200.
    EXPECT_NEAR((left + right + 1) / 2.0, 200, 3);
    // Capitals stand on the baseline at 100 + (ascent − descent) / 2.
    EXPECT_NEAR(bottom + 1, 100 + (line.ascent() - line.descent()) / 2, 1.5);
    EXPECT_LT(top, 100);
}

TEST(PaintingTest, LinesBreakAtWordsAndKeepTheRestWhole)
{
    const QFont font = paint::uiFont(22, true);
    const QString text = QStringLiteral("Every scene gets a caption that reads well and a voice that matches it exactly");
    const auto lines = paint::breakLines(text, font, 260, 2);
    // Two lines are allowed, and the third entry is the unbroken rest, so its width is not checked
    // below.
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_LE(paint::TextLine(lines[size_t(i)], font).width(), 260);
        EXPECT_FALSE(lines[size_t(i)].endsWith(QLatin1Char(' ')));
    }
    // Each break drops exactly one space, so joining with spaces restores the text with nothing
    // lost or repeated.
    EXPECT_EQ(lines[0] + QLatin1Char(' ') + lines[1] + QLatin1Char(' ') + lines[2], text);

    EXPECT_EQ(paint::breakLines(QStringLiteral("Short"), font, 260, 2), std::vector<QString>{QStringLiteral("Short")});
    EXPECT_TRUE(paint::breakLines(QString(), font, 260, 2).empty());
}

} // namespace
} // namespace kestrava
