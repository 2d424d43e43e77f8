#include "platform/media/VideoWriter.h"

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

} // namespace
} // namespace kestrava::media
