#include "platform/gif/GifWriter.h"

#include "platform/gif/GifError.h"
#include "support/TempDir.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

QImage solid(QColor colour, QSize size = {64, 48})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST(GifWriterTest, WritesAFramePerAppendThatLoopsForEver)
{
    test::TempDir dir;
    const QString path = dir.file("movie.gif");
    const std::vector<QColor> colours{Qt::red, Qt::green, Qt::blue};
    {
        GifWriter writer(path, {64, 48}, GifWriter::delayFor(20));
        for (const QColor& colour : colours)
            writer.append(GifWriter::quantise(solid(colour)));
        writer.finish();
    }
    QImageReader reader(path, "gif");
    ASSERT_TRUE(reader.canRead());
    EXPECT_EQ(reader.imageCount(), 3);
    EXPECT_EQ(reader.loopCount(), -1); // Qt's word for "for ever"
    for (const QColor& colour : colours) {
        const QImage frame = reader.read();
        ASSERT_FALSE(frame.isNull());
        EXPECT_EQ(frame.size(), QSize(64, 48));
        const QColor seen = frame.pixelColor(30, 20);
        EXPECT_NEAR(seen.red(), colour.red(), 8);
        EXPECT_NEAR(seen.green(), colour.green(), 8);
        EXPECT_NEAR(seen.blue(), colour.blue(), 8);
        EXPECT_EQ(reader.nextImageDelay(), 50);
    }
}

TEST(GifWriterTest, KeepsAGradientCloseWithDithering)
{
    QImage gradient(256, 16, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 16; ++y)
            gradient.setPixelColor(x, y, QColor(x, 255 - x, (x * 7) % 256));
    const GifFrame frame = GifWriter::quantise(gradient);
    ASSERT_LE(frame.palette.size(), 256u);
    ASSERT_EQ(frame.pixels.size(), 256u * 16u);
    double error = 0;
    for (int x = 0; x < 256; ++x) {
        const auto& c = frame.palette[frame.pixels[static_cast<size_t>(8 * 256 + x)]];
        error += std::abs(c[0] - x) + std::abs(c[1] - (255 - x));
    }
    EXPECT_LT(error / 256, 12);
}

TEST(GifWriterTest, DelayIsRoundedToWholeHundredths)
{
    const std::vector<std::pair<double, int>> cases{{20, 5}, {15, 7}, {10, 10}, {12, 8}, {1, 100}, {200, 1}, {0, 1}};
    for (const auto& [fps, delay] : cases)
        EXPECT_EQ(GifWriter::delayFor(fps), delay) << fps;
}

TEST(GifWriterTest, LeavesNothingUnlessFinished)
{
    test::TempDir dir;
    const QString path = dir.file("unfinished.gif");
    {
        GifWriter writer(path, {64, 48}, 5);
        writer.append(GifWriter::quantise(solid(Qt::white)));
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(GifWriterTest, RefusesMissingFoldersAndWrongFrames)
{
    test::TempDir dir;
    try {
        GifWriter writer(dir.file("missing/movie.gif"), {64, 48}, 5);
        FAIL() << "made a GIF in a missing folder";
    } catch (const GifError& error) {
        EXPECT_EQ(error.kind(), GifError::Kind::cannotCreate);
        EXPECT_STREQ(error.what(), "The GIF file could not be created.");
    }
    GifWriter writer(dir.file("movie.gif"), {64, 48}, 5);
    EXPECT_THROW(writer.append(GifWriter::quantise(solid(Qt::white, {32, 32}))), GifError);
    EXPECT_THROW(GifWriter::quantise(QImage()), GifError);
}

} // namespace
} // namespace kestrava
