#include "MediaFixtures.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaInfo.h"
#include "platform/media/MovieSimilarity.h"
#include "platform/media/VideoWriter.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace kestrava {
namespace {

CompositionSegment segment(double sourceStart, double sourceLength, double destinationStart, double destinationLength)
{
    auto time = [](double seconds) { return MediaTime::fromSeconds(seconds, MediaTime::pictureScale); };
    return {{time(sourceStart), time(sourceLength)}, {time(destinationStart), time(destinationLength)}};
}

class VideoTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<test::TempDir>();
        movie = folder->file("movie.mp4");
        test::writeIndexedMovie(movie, 90, 30);
    }
    static void TearDownTestSuite() { folder.reset(); }

    static inline std::unique_ptr<test::TempDir> folder;
    static inline QString movie;
};

TEST_F(VideoTest, ProbeReportsTheWrittenMovie)
{
    const MediaInfo info = probeMedia(movie);
    ASSERT_TRUE(info.video);
    EXPECT_FALSE(info.audio);
    EXPECT_EQ(info.videoStreams, 1);
    EXPECT_EQ(info.video->size, QSize(320, 240));
    EXPECT_EQ(info.video->frameCount, 90);
    EXPECT_NEAR(info.video->frameRate, 30.0, 1e-9);
    EXPECT_NEAR(info.video->start, 0.0, 1e-9);
    EXPECT_NEAR(info.video->duration, 3.0, 1e-6);
}

TEST_F(VideoTest, ExactFrameAtAnyTimeInAnyOrder)
{
    FrameReader reader(MediaFile{movie});
    EXPECT_EQ(reader.imageSize(), QSize(320, 240));
    const struct {
        double time;
        int index;
    } cases[] = {
        {0.0, 0},
        {1.0, 30},
        {1.0 + 1.0 / 60, 30},
        {1.0 + 1.0 / 30, 31},
        {2.99, 89},
        {0.5, 15},
        {0.034, 1},
        {1.0 - 0.001, 29},
        {2.1, 63},
        {0.0, 0},
        {5.0, 89},
    };
    for (const auto& c : cases) {
        const std::optional<QImage> picture = reader.frame(c.time);
        ASSERT_TRUE(picture) << c.time;
        EXPECT_EQ(picture->format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(test::pictureIndex(*picture), c.index) << "at " << c.time;
    }
}

TEST_F(VideoTest, ToleranceAndMaximumSize)
{
    FrameReader reader(MediaFile{movie}, QSize(240, 240));
    EXPECT_EQ(reader.imageSize(), QSize(240, 180));
    const std::optional<QImage> picture = reader.frame(1.5, 0.2, 0.2);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(240, 180));
    EXPECT_NEAR(test::pictureIndex(*picture), 45, 6);
}

TEST_F(VideoTest, CompositionPlaysRetimedSlicesAtTheirTimes)
{
    // Source 1-2 s over 2 s (half speed), then source 0-1 s over 0.5 s (double speed).
    MediaComposition composition;
    composition.video = {movie, {segment(1, 1, 0, 2), segment(0, 1, 2, 0.5)}};
    EXPECT_NEAR(composition.duration(), 2.5, 1e-9);

    FrameReader reader(composition);
    const struct {
        double time;
        int index;
    } cases[] = {{0.0, 30}, {1.0, 45}, {1.99, 59}, {2.0, 0}, {2.25, 15}, {2.49, 29}, {0.5, 37}};
    for (const auto& c : cases) {
        const std::optional<QImage> picture = reader.frame(c.time);
        ASSERT_TRUE(picture) << c.time;
        EXPECT_EQ(test::pictureIndex(*picture), c.index) << "at " << c.time;
    }
    EXPECT_FALSE(reader.frame(2.5));

    SequentialFrameReader sequence(composition);
    std::vector<std::pair<int, double>> frames;
    while (const std::optional<TimedFrame> frame = sequence.next())
        frames.emplace_back(test::pictureIndex(frame->image), frame->time);
    ASSERT_EQ(frames.size(), 60u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(frames[i].first, 30 + i);
        EXPECT_NEAR(frames[i].second, i / 15.0, 1e-6);
        EXPECT_EQ(frames[30 + i].first, i);
        EXPECT_NEAR(frames[30 + i].second, 2.0 + i / 60.0, 1e-6);
    }
}

TEST_F(VideoTest, SequentialReaderDeliversEveryFrameOnce)
{
    SequentialFrameReader sequence(MediaFile{movie});
    int count = 0;
    while (const std::optional<TimedFrame> frame = sequence.next()) {
        EXPECT_EQ(test::pictureIndex(frame->image), count);
        EXPECT_NEAR(frame->time, count / 30.0, 1e-6);
        ++count;
    }
    EXPECT_EQ(count, 90);
    EXPECT_FALSE(sequence.next());
}

// A quick look takes a picture the decoder reaches up to `early` before the time (the key picture it starts from);
// an exact seek then goes on to the picture at the time, and reading goes on in order from either.
TEST_F(VideoTest, AQuickLookTakesAnEarlierPictureOnTheDecodersWay)
{
    SequentialFrameReader sequence(MediaFile{movie});
    const auto index = [&sequence] {
        const std::optional<TimedFrame> frame = sequence.next();
        return frame ? test::pictureIndex(frame->image) : -1;
    };
    for (const double early : {2.5, 0.5}) {
        SCOPED_TRACE(early);
        sequence.seek(2.9, early);
        const int glance = index();
        EXPECT_LT(glance, 87) << "an earlier picture, not the exact one";
        EXPECT_GE(glance, 87 - int(early * 30)) << "no earlier than asked";
        EXPECT_EQ(index(), glance + 1);
        sequence.seek(2.9);
        EXPECT_EQ(index(), 87);
        EXPECT_EQ(index(), 88);
        sequence.seek(1.0, early);
        EXPECT_LE(index(), 30) << "backwards too";
    }
}

// Decoded pictures are drawn into memory reused from pictures let go, never into one still held.
TEST_F(VideoTest, DecodedPicturesReuseOnlyTheMemoryOfPicturesLetGo)
{
    SequentialFrameReader sequence(MediaFile{movie});
    std::optional<TimedFrame> held = sequence.next();
    ASSERT_TRUE(held);
    const uchar* first = held->image.constBits();
    held = sequence.next(); // the first picture is let go only once the second is decoded
    ASSERT_TRUE(held);
    const uchar* second = held->image.constBits();
    EXPECT_NE(second, first);
    std::optional<TimedFrame> next = sequence.next();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->image.constBits(), first);
    EXPECT_EQ(test::pictureIndex(held->image), 1);
    EXPECT_EQ(test::pictureIndex(next->image), 2);
    // Only this holder left: relabelling and writing copy nothing.
    ASSERT_TRUE(held->image.reinterpretAsFormat(QImage::Format_RGB32));
    EXPECT_EQ(held->image.bits(), second);
    // Pictures outlive their reader.
    next.reset();
    {
        SequentialFrameReader gone(MediaFile{movie});
        next = gone.next();
    }
    EXPECT_EQ(test::pictureIndex(next->image), 0);
}

TEST_F(VideoTest, SequentialPicturesTellWhetherTheMovieIsOpaque)
{
    SequentialFrameReader opaque(MediaFile{movie});
    const std::optional<TimedFrame> first = opaque.next();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->opaque);

    // A movie with an alpha channel, written by ffmpeg's own PNG encoder.
    const QString clear = folder->file("clear.mov");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0x3366CC@0.5:s=64x48:d=0.2,format=rgba", "-c:v", "png",
            clear});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    SequentialFrameReader seeThrough(MediaFile{clear});
    const std::optional<TimedFrame> picture = seeThrough.next();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->opaque);
    EXPECT_LT(qAlpha(picture->image.pixel(10, 10)), 255);
}

// Large pictures are converted in row bands: they must join without a seam.
TEST_F(VideoTest, BandedPicturesHaveNoSeams)
{
    const QSize size(1280, 722);
    const QString big = folder->file("big.mp4");
    test::writeIndexedMovie(big, 3, 30, size);
    FrameReader reader(MediaFile{big});
    for (int index = 0; index < 3; ++index) {
        const std::optional<QImage> frame = reader.frame(index / 30.0);
        ASSERT_TRUE(frame);
        const QImage seen = frame->convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = test::indexedPicture(index, size).convertToFormat(QImage::Format_ARGB32);
        int off = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(seen.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                if (std::abs(qGray(a[x]) - qGray(b[x])) > 64 || std::abs(qRed(a[x]) - qBlue(a[x])) > 32)
                    ++off;
        }
        EXPECT_LT(off, size.width() * size.height() / 200) << "frame " << index;
    }
}

TEST_F(VideoTest, WriterRefusesBadSettingsAndLeavesNothingWhenDropped)
{
    test::TempDir dir;
    VideoEncoderSettings odd{321, 240, 30, 1000000, 60, false};
    EXPECT_THROW(VideoWriter(dir.file("odd.mp4"), odd), MediaError);
    {
        VideoWriter writer(dir.file("dropped.mp4"), {320, 240, 30, 1000000, 60, false});
        writer.append(test::indexedPicture(0, {320, 240}), 0);
        EXPECT_THROW(writer.append(test::indexedPicture(1, {160, 120}), 1), MediaError);
        EXPECT_THROW(writer.append(test::indexedPicture(1, {320, 240}), 0), MediaError);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_THROW(VideoWriter(dir.file("missing/folder.mp4"), {320, 240, 30, 1000000, 60, false}), MediaError);
}

TEST_F(VideoTest, WriterHoldsTheLastPictureUntilTheEnd)
{
    test::TempDir dir;
    const QString path = dir.file("uneven.mp4");
    VideoWriter writer(path, {320, 240, 30, 1000000, 60, false});
    writer.append(test::indexedPicture(0, {320, 240}), 0);
    writer.append(test::indexedPicture(1, {320, 240}), 15);
    writer.finish(60);
    const MediaInfo info = probeMedia(path);
    EXPECT_EQ(info.video->frameCount, 2);
    EXPECT_NEAR(info.video->duration, 2.0, 1e-6);
    FrameReader reader(MediaFile{path});
    EXPECT_EQ(test::pictureIndex(*reader.frame(0.49)), 0);
    EXPECT_EQ(test::pictureIndex(*reader.frame(1.9)), 1);
}

TEST_F(VideoTest, SimilarityComparesPicturesPairByPair)
{
    test::TempDir dir;
    const QString changed = dir.file("changed.mp4");
    const QString shorter = dir.file("shorter.mp4");
    const QString smaller = dir.file("smaller.mp4");
    test::writeMovie(changed, 90, 30, {320, 240}, [](int i) {
        return test::indexedPicture(i == 45 ? 200 : i, {320, 240});
    });
    test::writeIndexedMovie(shorter, 60, 30);
    test::writeIndexedMovie(smaller, 90, 30, {160, 120});

    const MovieSimilarity same = MovieSimilarity::of(movie, movie);
    EXPECT_EQ(same.pictures, 90);
    EXPECT_NEAR(same.mean, 1.0, 1e-6);
    EXPECT_NEAR(same.lowest, 1.0, 1e-6);

    const MovieSimilarity one = MovieSimilarity::of(changed, movie);
    EXPECT_EQ(one.pictures, 90);
    EXPECT_LT(one.lowest, 0.9);
    EXPECT_GT(one.mean, 0.99);
    EXPECT_LT(one.mean, 1.0 - 1e-4);

    EXPECT_EQ(MovieSimilarity::of(shorter, movie).pictures, 60);
    EXPECT_THROW(MovieSimilarity::of(smaller, movie), MediaError);
}

} // namespace
} // namespace kestrava
