/*
 * Compares the bilinear scaler's row loops with each other and with QPainter. Each case scales one
 * source onto a canvas of a single colour, within a region. The portable rows are the reference:
 * the fastest rows and each loop listed as runnable must give the same bytes. The fastest rows are
 * then held against the painter's smooth transform, where small rounding differences are allowed,
 * and pixels outside the region must keep the canvas colour.
 */
#include "Pixels.h"
#include "render/BilinearRows.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kestrava::paint {
namespace {

using testing::maxDifference;

// The canvas colour before scaling; outside the area it must still be there afterwards.
constexpr QRgb untouched = 0xff5a3c1e;

// Opaque bytes, a quarter of them 0 and a quarter 255, so that every weight shows.
QImage extremes(QSize size, unsigned seed)
{
    QImage image(size, QImage::Format_RGB32);
    // A fixed seed gives the same random sequence on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const auto channel = [&] {
                const unsigned pick = random() % 1024;
                // Values from 512 up cover 0 to 255 twice, so they stay evenly spread: 700 gives
                // 700 - 512 = 188.
                return static_cast<int>(pick < 256 ? 0 : pick < 512 ? 255 : pick % 256);
            };
            row[x] = qRgb(channel(), channel(), channel());
        }
    }
    return image;
}

// A page-like picture: smooth ramps with sharp-edged blocks.
QImage page(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Blocks are 5 by 3 pixels, and one in four along a row or column is solid, which sets
            // sharp edges against the ramps.
            const bool block = (x / 5 + y / 3) % 4 == 0;
            image.setPixel(x, y, block ? qRgb(20, 30, 200) : qRgb((x * 9) % 256, (y * 13) % 256, 240 - (x + y) % 200));
        }
    return image;
}

// One scaling: the source's size, the rectangle it is stretched over in fractional canvas
// coordinates, and the whole pixels to be written. In the first case the target spans 10.3 to
// 111.5 across, so the whole columns are 11 to 110. Target and area may both reach past the
// canvas.
struct Case {
    const char* name;
    QSize source;
    QRectF target;
    QRegion area;
};

// Canvases are 128 × 96; areas are whole pixels inside the target, as a caller gives them.
const std::vector<Case> cases{
    {"slightly larger", {97, 55}, {10.3, 7.6, 101.2, 57.4}, QRegion(11, 8, 100, 56)},
    {"smaller", {200, 120}, {3.5, 2.25, 120.7, 77.1}, QRegion(4, 3, 120, 76)},
    {"three times", {20, 13}, {0.4, 0.7, 60.3, 39.1}, QRegion(1, 1, 59, 38)},
    {"one pixel", {1, 1}, {2.2, 3.3, 9.5, 4.5}, QRegion(3, 4, 8, 3)},
    {"one row", {37, 1}, {5, 5, 80.5, 6}, QRegion(5, 5, 80, 6)},
    {"beyond the canvas", {64, 48}, {-20.5, 60.25, 170, 50}, QRegion(-20, 61, 169, 49)},
    {"card without corners", {90, 70}, {8.6, 4.1, 111.3, 86.2},
        QRegion(QRect(15, 5, 97, 85)) | QRegion(QRect(9, 11, 109, 73))},
};

QImage scaled(const QImage& source, const Case& c, const BilinearRows& rows)
{
    QImage canvas = testing::canvasImage(128, 96, QColor::fromRgb(untouched));
    scaleBilinear(source, c.target, c.area, canvas, rows);
    return canvas;
}

TEST(BilinearScaleTest, TheFastestRowsGiveTheBytesOfThePortableRows)
{
    // With the same function on both sides the comparison would prove nothing.
    if (fastestBilinearRows().horizontal == portableBilinearRows().horizontal)
        GTEST_SKIP() << "this processor runs the portable rows only";
    for (const Case& c : cases) {
        const QImage source = extremes(c.source, static_cast<unsigned>(c.source.width()));
        const QImage portable = scaled(source, c, portableBilinearRows());
        const QImage fastest = scaled(source, c, fastestBilinearRows());
        EXPECT_EQ(maxDifference(portable, fastest), 0) << c.name;
    }
}

// Where row loops that blend several pixels at once may go wrong: sources narrower than a register, areas of every
// width up to two registers' worth of output pixels, rows that fall on whole source rows, the largest source a
// caller gives, and one larger still.
const std::vector<Case> edges{
    {"narrower than a register", {13, 9}, {0.3, 0.6, 127.2, 95.1}, QRegion(1, 1, 126, 94)},
    {"areas of every width", {83, 61}, {1.5, 2.5, 125, 92},
        [] {
            // Strips of 1 to 17 columns, each 4 rows high with a free row between. The remainder
            // brings x back to the left: at width 15, x has reached 121 and the strip starts at
            // 121 % 110 + 2 = 13.
            QRegion area;
            for (int width = 1, x = 2; width <= 17; x += width + 1, ++width)
                area |= QRect(x % 110 + 2, 3 + 5 * width, width, 4);
            return area;
        }()},
    {"whole source rows", {71, 96}, {4.25, 0, 117, 96}, QRegion(5, 0, 116, 96)},
    {"twice the size", {256, 192}, {0, 0, 128, 96}, QRegion(0, 0, 128, 96)},
    {"almost twice the size", {255, 191}, {0, 0, 128, 96}, QRegion(0, 0, 128, 96)},
    {"just over twice the size", {270, 200}, {0, 0, 128, 96}, QRegion(0, 0, 128, 96)},
    {"over twice the size", {290, 230}, {0.5, 0.5, 127, 95}, QRegion(1, 1, 126, 94)},
    {"right edge", {100, 70}, {-0.4, 3.3, 128.4, 80}, QRegion(0, 4, 128, 79)},
};

TEST(BilinearScaleTest, EveryRowLoopGivesTheBytesOfThePortableRows)
{
    std::vector<Case> all = cases;
    all.insert(all.end(), edges.begin(), edges.end());
    for (const NamedBilinearRows& loops : runnableBilinearRows())
        for (const Case& c : all) {
            const QImage source = extremes(c.source, static_cast<unsigned>(c.source.width() + c.source.height()));
            const QImage portable = scaled(source, c, portableBilinearRows());
            const QImage theirs = scaled(source, c, loops.rows);
            for (int y = 0; y < portable.height(); ++y)
                for (int x = 0; x < portable.width(); ++x)
                    ASSERT_EQ(theirs.pixel(x, y), portable.pixel(x, y))
                        << loops.name << ", " << c.name << ", at " << x << ", " << y;
        }
}

TEST(BilinearScaleTest, SamplesAsThePaintersSmoothTransformWithinTheArea)
{
    for (const Case& c : cases) {
        const QImage source = page(c.source);
        QImage painted = testing::canvasImage(128, 96, QColor::fromRgb(untouched));
        {
            // The inner scope ends the painter before its picture is read.
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setClipRegion(c.area);
            painter.drawImage(c.target, source);
        }
        const QImage ours = scaled(source, c, fastestBilinearRows());
        // Both weigh in fixed point, with their own rounding.
        EXPECT_LE(maxDifference(painted, ours), 3) << c.name;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                if (!c.area.contains(QPoint(x, y))) {
                    ASSERT_EQ(ours.pixel(x, y), untouched) << c.name << " at " << x << ", " << y;
                }
    }
}

} // namespace
} // namespace kestrava::paint
