/*
 * Writes short GIFs into a temporary folder and decodes them again with Qt's own reader, so the
 * writer is judged by what another decoder sees. A writer takes its path, size and delay when it
 * is made, then frames one by one, and the file counts only once it is finished. The writers that
 * finish live in inner blocks, so they are gone before their file is opened. Colours are compared
 * within tolerances, because a GIF frame is limited to a palette. The remaining tests cover the
 * delay arithmetic, an abandoned file and refused input.
 */
#include "platform/gif/GifWriter.h"

#include "platform/gif/GifError.h"
#include "support/TempDir.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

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
        // A rate of 20 gives a delay of 5 hundredths of a second.
        GifWriter writer(path, {64, 48}, GifWriter::delayFor(20));
        for (const QColor& colour : colours)
            writer.append(solid(colour));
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
        // Qt reports milliseconds, so the 5 hundredths written come back as 50.
        EXPECT_EQ(reader.nextImageDelay(), 50);
    }
}

// Red rises and green falls with x, while blue mixes both axes and wraps: x = 40, y = 3 gives 283
// % 256 = 27.
QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < size.width(); ++x)
        for (int y = 0; y < size.height(); ++y)
            image.setPixelColor(x, y, QColor(x % 256, 255 - x % 256, (x * 7 + y) % 256));
    return image;
}

// A null image ends the loop both at the last frame and on a decoding error, so callers check the
// number of frames before they compare any.
std::vector<QImage> decoded(const QString& path)
{
    QImageReader reader(path, "gif");
    std::vector<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
    return frames;
}

// Mean difference per channel.
double meanError(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size, because b is read at a's coordinates. Being off by 6
    // in every channel of every pixel gives exactly 6.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

TEST(GifWriterTest, KeepsAGradientCloseWithDithering)
{
    test::TempDir dir;
    const QString path = dir.file("gradient.gif");
    // All 4096 pixels have different colours, far more than the 256 a GIF colour table holds, so
    // the writer has to approximate.
    const QImage picture = gradient({256, 16});
    {
        GifWriter writer(path, picture.size(), 5);
        writer.append(picture);
        writer.finish();
    }
    const std::vector<QImage> frames = decoded(path);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_LT(meanError(frames[0], picture), 6);
}

// Frames that change in part: a box moving over a still gradient, and a colour that appears late, so that
// later frames are written as rectangles over the earlier ones and the palette has to change once.
TEST(GifWriterTest, PartialFramesDecodeToTheWholePictures)
{
    test::TempDir dir;
    const QSize size(160, 120);
    std::vector<QImage> pictures;
    for (int i = 0; i < 12; ++i) {
        QImage picture = gradient(size);
        QPainter painter(&picture);
        // The box is 24 wide and moves 9 pixels a picture, so each step also uncovers a strip of
        // gradient that has to be restored. The last box covers x 109 to 132, still inside the
        // picture.
        painter.fillRect(QRect(10 + 9 * i, 40, 24, 24), QColor(20, 20, 30));
        if (i >= 8)
            painter.fillRect(QRect(60, 90, 40, 20), QColor(250, 10, 10));
        painter.end();
        pictures.push_back(picture);
    }
    pictures.push_back(pictures.back()); // nothing changes

    const QString path = dir.file("moving.gif");
    {
        GifWriter writer(path, size, 5);
        for (const QImage& picture : pictures)
            writer.append(picture);
        writer.finish();
    }
    const QString still = dir.file("still.gif");
    {
        // A file with just the first picture is the yardstick for the size check at the end.
        GifWriter writer(still, size, 5);
        writer.append(pictures[0]);
        writer.finish();
    }

    const std::vector<QImage> frames = decoded(path);
    // Thirteen frames are expected: the repeated last picture must come back as a frame too, or
    // the movie would lose its time.
    ASSERT_EQ(frames.size(), pictures.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].size(), size);
        EXPECT_LT(meanError(frames[i], pictures[i]), 6) << "frame " << i;
        // This is the middle of the box: 10 + 12 + 9 * i across and 40 + 12 down. Frame 12 repeats
        // picture 11, so its box is still at step 11.
        const QColor box = frames[i].pixelColor(22 + 9 * static_cast<int>(i < 12 ? i : 11), 52);
        // The box's channels add up to 70, so a limit of 120 leaves room for dithering but not for
        // leftover gradient.
        EXPECT_LT(box.red() + box.green() + box.blue(), 3 * 40) << "frame " << i;
        if (i >= 8) {
            const QColor red = frames[i].pixelColor(80, 100);
            EXPECT_GT(red.red(), 220) << "frame " << i;
            EXPECT_LT(red.green() + red.blue(), 50) << "frame " << i;
        }
    }
    // Twelve more frames cost far less than twelve more whole pictures.
    EXPECT_LT(QFileInfo(path).size(), 4 * QFileInfo(still).size());
}

TEST(GifWriterTest, DelayIsRoundedToWholeHundredths)
{
    // The delay is 100 / fps, rounded: 15 gives 6.67 and so 7, 12 gives 8.33 and so 8. A rate of
    // 200 gives 0.5 and must not become 0; a rate of 0 has no quotient and gives 1.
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
        writer.append(solid(Qt::white));
    }
    EXPECT_FALSE(QFile::exists(path));
    // Hidden files are listed as well, so a temporary file left under a dotted name would also be
    // noticed.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(GifWriterTest, RefusesMissingFoldersAndWrongFrames)
{
    test::TempDir dir;
    try {
        // The constructor itself must throw, before any frame is appended.
        GifWriter writer(dir.file("missing/movie.gif"), {64, 48}, 5);
        FAIL() << "made a GIF in a missing folder";
    } catch (const GifError& error) {
        EXPECT_EQ(error.kind(), GifError::Kind::cannotCreate);
        EXPECT_STREQ(error.what(), "The GIF file could not be created.");
    }
    GifWriter writer(dir.file("movie.gif"), {64, 48}, 5);
    // A frame must match the writer's size exactly; a null image has no size and is refused the
    // same way.
    EXPECT_THROW(writer.append(solid(Qt::white, {32, 32})), GifError);
    EXPECT_THROW(writer.append(QImage()), GifError);
}

} // namespace
} // namespace kestrava
