#include "platform/media/VideoWriter.h"
#include "platform/media/Yuv420.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cstring>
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

// Planes of a picture, each row padded so that strides differ from widths.
struct OwnedPlanes {
    std::vector<std::uint8_t> bytes[3];
    Yuv420Planes planes;

    explicit OwnedPlanes(QSize size)
    {
        const int widths[3] = {size.width(), (size.width() + 1) / 2, (size.width() + 1) / 2};
        const int heights[3] = {size.height(), (size.height() + 1) / 2, (size.height() + 1) / 2};
        for (int plane = 0; plane < 3; ++plane) {
            planes.stride[plane] = widths[plane] + 5;
            bytes[plane].assign(static_cast<size_t>(planes.stride[plane]) * heights[plane], 0);
            planes.data[plane] = bytes[plane].data();
        }
    }
};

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

        OwnedPlanes planes(size);
        toYuv420(picture, planes.planes, 1);
        QImage single(size, QImage::Format_ARGB32_Premultiplied);
        QImage parallel(size, QImage::Format_ARGB32_Premultiplied);
        fromYuv420(planes.planes, {}, single, 1);
        fromYuv420(planes.planes, {}, parallel, 7);
        EXPECT_EQ(single, parallel) << size.width() << "x" << size.height();
    }
}

TEST(ConversionTest, ColoursMatchTheMatrixAndRange)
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

        OwnedPlanes planes(picture.size());
        toYuv420(picture, planes.planes, 1);
        QImage back(picture.size(), QImage::Format_ARGB32_Premultiplied);
        fromYuv420(planes.planes, {}, back, 1);
        const QColor seen = back.pixelColor(2, 2);
        EXPECT_NEAR(seen.red(), c.colour.red(), 2) << c.colour.name().toStdString();
        EXPECT_NEAR(seen.green(), c.colour.green(), 2) << c.colour.name().toStdString();
        EXPECT_NEAR(seen.blue(), c.colour.blue(), 2) << c.colour.name().toStdString();
    }
    // Full-range BT.601 grey and red, as still cameras write them.
    OwnedPlanes planes({2, 2});
    std::fill_n(planes.planes.data[0], 2, 76);
    std::fill_n(planes.planes.data[0] + planes.planes.stride[0], 2, 76);
    planes.planes.data[1][0] = 85;
    planes.planes.data[2][0] = 255;
    QImage red(2, 2, QImage::Format_ARGB32_Premultiplied);
    fromYuv420(planes.planes, {false, true}, red, 1);
    const QColor seen = red.pixelColor(1, 1);
    EXPECT_NEAR(seen.red(), 255, 2);
    EXPECT_NEAR(seen.green(), 0, 2);
    EXPECT_NEAR(seen.blue(), 0, 2);
    EXPECT_EQ(seen.alpha(), 255);
}

} // namespace
} // namespace kestrava::media
