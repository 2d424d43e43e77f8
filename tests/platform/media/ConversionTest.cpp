#include "platform/media/MediaError.h"
#include "platform/media/VideoWriter.h"
#include "platform/media/Yuv420Rows.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace kestrava::media {
namespace {

// Noise, so that every chroma sample depends on all four of its pixels.
QImage noise(QSize size, unsigned seed)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb(random() % 256, random() % 256, random() % 256);
    }
    return image;
}

const std::vector<QSize> sizes{{1, 1}, {3, 5}, {333, 127}, {1920, 1081}};

TEST(ConversionTest, BandsGiveTheSameBytesAsOneThread)
{
    for (const QSize size : sizes) {
        const QImage picture = noise(size, static_cast<unsigned>(size.width()));
        const VideoPicture whole(picture, 1);
        const VideoPicture banded(picture, 7);
        ASSERT_EQ(banded.size(), size);
        for (int plane = 0; plane < 3; ++plane) {
            const int width = plane ? (size.width() + 1) / 2 : size.width();
            const int height = plane ? (size.height() + 1) / 2 : size.height();
            for (int y = 0; y < height; ++y)
                ASSERT_EQ(std::memcmp(whole.row(plane, y), banded.row(plane, y), static_cast<size_t>(width)), 0)
                    << size.width() << "x" << size.height() << " plane " << plane << " row " << y;
        }
    }
}

// Whether every plane row of two pictures of one size holds the same bytes.
::testing::AssertionResult samePlanes(const VideoPicture& expected, const VideoPicture& actual)
{
    const QSize size = expected.size();
    if (actual.size() != size)
        return ::testing::AssertionFailure() << "sizes differ";
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane ? (size.width() + 1) / 2 : size.width();
        const int height = plane ? (size.height() + 1) / 2 : size.height();
        for (int y = 0; y < height; ++y)
            if (std::memcmp(expected.row(plane, y), actual.row(plane, y), static_cast<size_t>(width)) != 0)
                return ::testing::AssertionFailure() << "plane " << plane << " row " << y;
    }
    return ::testing::AssertionSuccess();
}

TEST(ConversionTest, AnAreaConvertedAgainGivesTheBytesOfTheWholePictureConverted)
{
    struct Case {
        QSize size;
        QRect area;
    };
    // Odd and even edges, areas reaching past the picture, single pixels, an odd last column and row.
    const std::vector<Case> cases{{{333, 127}, {10, 20, 50, 30}}, {{333, 127}, {11, 21, 49, 29}},
        {{333, 127}, {331, 125, 5, 5}}, {{333, 127}, {-4, -4, 8, 8}}, {{1921, 1081}, {1, 1, 1, 1}},
        {{1920, 1080}, {0, 500, 1920, 77}}, {{3, 5}, {2, 4, 1, 1}}, {{1, 1}, {0, 0, 1, 1}}};
    for (const Case& c : cases) {
        const QImage before = noise(c.size, 1);
        const QImage after = noise(c.size, 2);
        QImage changed = before;
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                if (c.area.contains(x, y))
                    changed.setPixel(x, y, after.pixel(x, y));
        const VideoPicture base(before);
        const VideoPicture updated = base.withArea(changed, c.area);
        EXPECT_TRUE(samePlanes(VideoPicture(changed), updated)) << c.size.width() << "x" << c.size.height();
        // The copy has planes of its own.
        EXPECT_TRUE(samePlanes(VideoPicture(before), base));
    }
    const VideoPicture small(noise({4, 4}, 3));
    EXPECT_THROW(small.withArea(noise({5, 4}, 3), QRect(0, 0, 1, 1)), MediaError);
}

TEST(ConversionTest, PooledPicturesHoldTheSameBytesAndReuseTheirPlanes)
{
    for (const QSize size : sizes) {
        const QImage picture = noise(size, 4);
        std::optional<VideoPicturePool> pool(std::in_place, size);
        const std::uint8_t* first = nullptr;
        {
            const VideoPicture pooled(picture, *pool, 3);
            EXPECT_TRUE(samePlanes(VideoPicture(picture), pooled)) << size.width() << "x" << size.height();
            first = pooled.row(0, 0);
        }
        // Planes given back are handed out again; a copy with an area changed takes planes of its own.
        const VideoPicture again(noise(size, 5), *pool);
        EXPECT_EQ(again.row(0, 0), first);
        const QImage changed = noise(size, 6);
        const VideoPicture updated = again.withArea(changed, QRect(QPoint(0, 0), size));
        EXPECT_NE(updated.row(0, 0), again.row(0, 0));
        // Pictures outlive their pool.
        pool.reset();
        EXPECT_TRUE(samePlanes(VideoPicture(changed), updated)) << size.width() << "x" << size.height();
        EXPECT_TRUE(samePlanes(VideoPicture(noise(size, 5)), again));
    }
    const VideoPicturePool pool(QSize(4, 4));
    EXPECT_THROW(VideoPicture(noise({5, 4}, 3), pool), MediaError);
}

TEST(ConversionTest, ColoursFollowTheBt709MatrixAtVideoRange)
{
    struct Case {
        QColor colour;
        int y, cb, cr;
    };
    // BT.709, video range.
    const std::vector<Case> cases{{Qt::black, 16, 128, 128}, {Qt::white, 235, 128, 128}, {Qt::red, 63, 102, 240},
        {Qt::green, 173, 42, 26}, {Qt::blue, 32, 240, 118}};
    for (const Case& c : cases) {
        QImage picture(3, 3, QImage::Format_ARGB32_Premultiplied);
        picture.fill(c.colour);
        const VideoPicture converted(picture);
        EXPECT_EQ(converted.row(0, 2)[2], c.y) << c.colour.name().toStdString();
        EXPECT_EQ(converted.row(1, 1)[1], c.cb) << c.colour.name().toStdString();
        EXPECT_EQ(converted.row(2, 1)[1], c.cr) << c.colour.name().toStdString();
    }
}

// Random bytes in every channel, alpha too, a quarter of them 0 and a quarter 255.
QImage extremes(QSize size, unsigned seed)
{
    QImage image(size, QImage::Format_ARGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < size.height(); ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < 4 * size.width(); ++x) {
            const unsigned pick = random() % 1024;
            row[x] = static_cast<std::uint8_t>(pick < 256 ? 0 : pick < 512 ? 255 : pick % 256);
        }
    }
    return image;
}

// Every 24-bit colour once.
QImage everyColour()
{
    QImage image(4096, 4096, QImage::Format_RGB32);
    for (int y = 0; y < 4096; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < 4096; ++x)
            row[x] = 0xff000000u | static_cast<QRgb>(y * 4096 + x);
    }
    return image;
}

// Planes of a picture's size, filled with a byte no conversion leaves alone everywhere.
struct Planes {
    QSize size;
    std::vector<std::uint8_t> bytes[3];
    Yuv420Planes planes;

    explicit Planes(QSize of)
        : size(of)
    {
        for (int plane = 0; plane < 3; ++plane) {
            const QSize extent = planeSize(plane);
            bytes[plane].assign(static_cast<size_t>(extent.width()) * extent.height(), 0xa5);
            planes.data[plane] = bytes[plane].data();
            planes.stride[plane] = extent.width();
        }
    }
    QSize planeSize(int plane) const { return plane ? QSize((size.width() + 1) / 2, (size.height() + 1) / 2) : size; }
};

TEST(ConversionTest, TheFastestRowsGiveTheBytesOfThePortableRows)
{
    struct Case {
        const char* name;
        QImage picture;
    };
    const std::vector<Case> cases{{"1x1", extremes({1, 1}, 1)}, {"3x5", extremes({3, 5}, 2)},
        {"16x2", extremes({16, 2}, 3)}, {"33x17", extremes({33, 17}, 4)}, {"1921x1081", extremes({1921, 1081}, 5)},
        {"noise 333x127", noise({333, 127}, 6)}, {"every colour", everyColour()}};
    for (const Case& c : cases) {
        const QSize size = c.picture.size();
        Planes portable(size);
        toYuv420(c.picture, portable.planes, 1, portableRowPair);
        // Every band count up to one per row pair, then one more than there are row pairs.
        const int rowPairs = (size.height() + 1) / 2;
        std::vector<int> bandCounts;
        for (int bands = 1; bands <= std::min(rowPairs, 12); ++bands)
            bandCounts.push_back(bands);
        bandCounts.push_back(rowPairs + 1);
        for (const int bands : bandCounts) {
            Planes fastest(size);
            toYuv420(c.picture, fastest.planes, bands, fastestRowPair());
            for (int plane = 0; plane < 3; ++plane) {
                const auto& expected = portable.bytes[plane];
                const auto at = std::mismatch(expected.begin(), expected.end(), fastest.bytes[plane].begin()).first;
                const int width = portable.planeSize(plane).width();
                const auto offset = static_cast<int>(at - expected.begin());
                ASSERT_TRUE(at == expected.end()) << c.name << ", " << bands << " bands, plane " << plane
                                                  << " differs at " << offset % width << ", " << offset / width;
            }
        }
    }
}

// Every row pair this processor runs against the portable one: widths about one and two registers of pixels and
// odd ones, so that a wrong lane or a wrong last pixel shows, and every colour.
TEST(ConversionTest, EveryRowPairGivesTheBytesOfThePortableOne)
{
    struct Case {
        const char* name;
        QImage picture;
    };
    std::vector<Case> cases;
    for (const int width : {1, 2, 7, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 1921})
        cases.push_back({"extremes", extremes({width, 5}, static_cast<unsigned>(width))});
    cases.push_back({"noise 333x127", noise({333, 127}, 6)});
    cases.push_back({"every colour", everyColour()});
    for (const NamedRowPair& loops : runnableRowPairs())
        for (const Case& c : cases) {
            const QSize size = c.picture.size();
            Planes portable(size);
            toYuv420(c.picture, portable.planes, 1, portableRowPair);
            Planes theirs(size);
            toYuv420(c.picture, theirs.planes, 1, loops.rowPair);
            for (int plane = 0; plane < 3; ++plane) {
                const auto& expected = portable.bytes[plane];
                const auto at = std::mismatch(expected.begin(), expected.end(), theirs.bytes[plane].begin()).first;
                const int width = portable.planeSize(plane).width();
                const auto offset = static_cast<int>(at - expected.begin());
                ASSERT_TRUE(at == expected.end())
                    << loops.name << ", " << c.name << " " << size.width() << "x" << size.height() << ", plane "
                    << plane << " differs at " << offset % width << ", " << offset / width;
            }
        }
}

} // namespace
} // namespace kestrava::media
