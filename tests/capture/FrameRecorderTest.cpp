#include "capture/FrameRecorder.h"

#include "base/Cancelled.h"
#include "model/ExportError.h"
#include "model/Scratch.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaInfo.h"
#include "support/AwaitResult.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kestrava;

namespace {

const QSizeF pixelSize(64, 36);

// A view whose pictures arrive when the test hands them over.
class ScriptedView final : public SnapshotSource {
public:
    std::optional<double> scale = 2.0;
    std::vector<double> widths;

    std::optional<double> windowScale() const override { return scale; }

    QCoro::Task<QImage> snapshot(double width) override
    {
        widths.push_back(width);
        const Wakeup wakeup;
        pending_ = wakeup;
        co_await wakeup;
        pending_.reset();
        if (image_.isNull())
            throw std::runtime_error("no picture");
        co_return std::exchange(image_, QImage());
    }

    bool waiting() const { return pending_.has_value(); }

    // Answers the snapshot in flight with a plain picture of `colour` (a failed snapshot when null).
    void deliver(QColor colour, QSize size = pixelSize.toSize())
    {
        ASSERT_TRUE(pending_);
        if (colour.isValid()) {
            image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
            image_.fill(colour);
        }
        pending_->wake();
    }

private:
    std::optional<Wakeup> pending_;
    QImage image_;
};

struct Picture {
    double time;
    QColor colour;
};

std::vector<Picture> decode(const QUrl& url)
{
    SequentialFrameReader reader(MediaFile{url.toLocalFile()});
    std::vector<Picture> pictures;
    while (const auto frame = reader.next())
        pictures.push_back({frame->time, frame->image.pixelColor(frame->image.width() / 2, frame->image.height() / 2)});
    return pictures;
}

void expectColour(const QColor& seen, const QColor& expected)
{
    EXPECT_NEAR(seen.red(), expected.red(), 24);
    EXPECT_NEAR(seen.green(), expected.green(), 24);
    EXPECT_NEAR(seen.blue(), expected.blue(), 24);
}

QStringList scratchFiles()
{
    return QDir(Scratch::directory()).entryList(QDir::Files);
}

// The recording clock runs on `host`; the recorder's pauses between pictures on `wall`, so that a test can
// take two pictures at one clock reading.
class FrameRecorderTest : public ::testing::Test {
protected:
    FrameRecorderTest()
        : clock(host)
        , recorder(view, pixelSize, clock, wall)
    {
    }
    // A snapshot in flight ends while the view still exists.
    ~FrameRecorderTest() override
    {
        if (view.waiting())
            view.deliver(Qt::black);
        QCoreApplication::processEvents();
    }

    void waitForEncoder()
    {
        for (int i = 0; i < 5000 && !recorder.isReadyForFrame(); ++i)
            QThread::msleep(1);
    }

    // Lets the loop ask for the next picture once the encoder has room.
    void next(double clockSeconds = 0)
    {
        waitForEncoder();
        host.advance(clockSeconds);
        wall.advance(0.012);
        ASSERT_TRUE(view.waiting());
    }

    // Finishes; a picture still in flight arrives meanwhile and is dropped.
    QUrl finish(double duration)
    {
        waitForEncoder();
        auto finishing = recorder.finish(duration);
        if (view.waiting())
            view.deliver(Qt::black);
        return test::awaitResult(std::move(finishing));
    }

    VirtualClock host;
    VirtualClock wall;
    RecordingClock clock;
    ScriptedView view;
    FrameRecorder recorder;
};

} // namespace

TEST_F(FrameRecorderTest, FirstPictureAtZeroAndStampsMustGrow)
{
    clock.resume();
    host.advance(0.8);
    recorder.start();
    ASSERT_TRUE(view.waiting());
    view.deliver(Qt::red); // asked for at 0.8, placed at 0
    next(0.2);
    view.deliver(Qt::green); // 1.0
    next(0);
    view.deliver(Qt::blue); // 1.0 again: dropped
    next(0.5);
    view.deliver(QColor(), {}); // the snapshot fails: skipped
    next(0.25);
    view.deliver(Qt::white, QSize(32, 18)); // 1.75, drawn over the whole frame
    const QUrl url = finish(2);
    EXPECT_EQ(QFileInfo(url.toLocalFile()).fileName().left(4), QStringLiteral("raw-"));
    EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral(".mp4")));

    const auto pictures = decode(url);
    ASSERT_EQ(pictures.size(), 4U);
    EXPECT_DOUBLE_EQ(pictures[0].time, 0);
    expectColour(pictures[0].colour, Qt::red);
    EXPECT_NEAR(pictures[1].time, 1.0, 1e-9);
    expectColour(pictures[1].colour, Qt::green);
    EXPECT_NEAR(pictures[2].time, 1.75, 1e-9);
    expectColour(pictures[2].colour, Qt::white);
    EXPECT_NEAR(pictures[3].time, 2 - 1.0 / 60, 1e-9);
    expectColour(pictures[3].colour, Qt::white);
    const MediaInfo info = probeMedia(url.toLocalFile());
    ASSERT_TRUE(info.video);
    EXPECT_EQ(info.video->size, QSize(64, 36));
    EXPECT_NEAR(info.video->duration, 2, 1e-9);
    QFile::remove(url.toLocalFile());
}

TEST_F(FrameRecorderTest, PictureThatStraddlesAPauseIsDropped)
{
    clock.resume();
    recorder.start();
    view.deliver(Qt::red);
    next(1);
    clock.pause(); // while the picture of 1.0 is in flight
    view.deliver(Qt::green);
    wall.advance(0.05);
    EXPECT_FALSE(view.waiting()); // nothing is asked for while the clock stands still
    clock.resume();
    next(0.5);
    clock.pause();
    clock.resume();
    view.deliver(Qt::blue); // a pause began and ended meanwhile
    next(0.25);
    view.deliver(Qt::white); // 1.75
    clock.pause();
    const QUrl url = finish(10);

    const auto pictures = decode(url);
    ASSERT_EQ(pictures.size(), 3U);
    expectColour(pictures[0].colour, Qt::red);
    EXPECT_NEAR(pictures[1].time, 1.75, 1e-9);
    expectColour(pictures[1].colour, Qt::white);
    EXPECT_NEAR(pictures[2].time, 10 - 1.0 / 60, 1e-9);
    EXPECT_NEAR(probeMedia(url.toLocalFile()).video->duration, 10, 1e-9);
    QFile::remove(url.toLocalFile());
}

TEST_F(FrameRecorderTest, FinishBeforeTheLastPictureCutsTheMovie)
{
    clock.resume();
    recorder.start();
    view.deliver(Qt::red);
    next(1);
    view.deliver(Qt::green);
    next(1);
    view.deliver(Qt::blue); // 2.0, after the end
    next(1);
    clock.pause();
    const QUrl url = finish(1.5);

    const auto pictures = decode(url);
    ASSERT_EQ(pictures.size(), 2U);
    expectColour(pictures[1].colour, Qt::green);
    EXPECT_NEAR(probeMedia(url.toLocalFile()).video->duration, 1.5, 1e-9);
    QFile::remove(url.toLocalFile());
    EXPECT_FALSE(scratchFiles().join(u' ').contains(QFileInfo(url.toLocalFile()).baseName()));
}

TEST_F(FrameRecorderTest, FinishWithoutPicturesFails)
{
    clock.resume();
    recorder.start();
    view.deliver(QColor());
    next(1);
    try {
        finish(3);
        FAIL() << "finished without pictures";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.kind(), ExportError::Case::encoder);
        EXPECT_STREQ(error.what(), "The encoder stopped: no frames were captured from the page");
    }
    EXPECT_FALSE(scratchFiles().join(u' ').contains(QFileInfo(recorder.url().toLocalFile()).baseName()));
}

TEST_F(FrameRecorderTest, CancelDuringASnapshotRemovesTheMovie)
{
    clock.resume();
    recorder.start();
    view.deliver(Qt::red);
    next(1);
    recorder.cancel();
    view.deliver(Qt::green); // arrives after the cancel: not appended
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.waiting());
    EXPECT_FALSE(QFileInfo::exists(recorder.url().toLocalFile()));
    EXPECT_FALSE(scratchFiles().join(u' ').contains(QFileInfo(recorder.url().toLocalFile()).baseName()));
}

TEST_F(FrameRecorderTest, DiscardEndsOnceThePictureInFlightCameOrWasGivenUp)
{
    for (const bool answered : {true, false}) {
        FrameRecorder discarded(view, pixelSize, clock, wall);
        clock.resume();
        discarded.start();
        view.deliver(Qt::red);
        for (int i = 0; i < 5000 && !discarded.isReadyForFrame(); ++i)
            QThread::msleep(1);
        host.advance(1);
        wall.advance(0.012);
        ASSERT_TRUE(view.waiting());
        auto discarding = discarded.discard();
        if (answered)
            view.deliver(Qt::green);
        else
            wall.advance(1);
        test::awaitResult(std::move(discarding));
        EXPECT_FALSE(QFileInfo::exists(discarded.url().toLocalFile())) << answered;
        clock.pause();
    }
}

TEST_F(FrameRecorderTest, FinishWaitsForAPictureInFlightOnlySoLong)
{
    clock.resume();
    recorder.start();
    view.deliver(Qt::red);
    next(1);
    clock.pause();
    waitForEncoder();
    auto finishing = recorder.finish(2);
    wall.advance(1);
    const QUrl url = test::awaitResult(std::move(finishing));
    const auto pictures = decode(url);
    ASSERT_EQ(pictures.size(), 2U);
    EXPECT_NEAR(pictures[1].time, 2 - 1.0 / 60, 1e-9);
    QFile::remove(url.toLocalFile());
}

TEST_F(FrameRecorderTest, NextPictureIsAskedForAtOnceStampedWhenItArrivesAndNewestOfItsSixtiethKept)
{
    clock.resume();
    recorder.start();
    view.deliver(Qt::red);
    EXPECT_TRUE(view.waiting()); // no pause after a picture
    waitForEncoder();
    host.advance(0.5);
    view.deliver(Qt::green); // asked for at 0, arrives at 0.5
    ASSERT_TRUE(view.waiting());
    waitForEncoder();
    host.advance(0.005);
    // 0.505, in the sixtieth of the picture before, whose sixtieth before is free: the green one moves there.
    view.deliver(Qt::yellow);
    ASSERT_TRUE(view.waiting());
    waitForEncoder();
    host.advance(0.005);
    // 0.51, the same sixtieth again, the one before taken: it shows from the start of the next sixtieth.
    view.deliver(Qt::magenta);
    ASSERT_TRUE(view.waiting());
    waitForEncoder();
    host.advance(0.002);
    view.deliver(Qt::cyan); // 0.512, behind the magenta one's sixtieth: it takes the magenta one's place
    ASSERT_TRUE(view.waiting());
    host.advance(0.243);
    view.deliver(QColor()); // fails
    EXPECT_FALSE(view.waiting()); // a failing view is asked again only after a pause
    wall.advance(0.002);
    ASSERT_TRUE(view.waiting());
    waitForEncoder();
    host.advance(0.245);
    view.deliver(Qt::blue); // 1.0
    waitForEncoder();
    host.advance(0.5);
    view.deliver(Qt::blue); // 1.5, the same pixels: the picture of 1.0 shows on
    waitForEncoder();
    host.advance(0.25);
    view.deliver(Qt::white); // 1.75
    clock.pause();
    const QUrl url = finish(2);

    const auto pictures = decode(url);
    ASSERT_EQ(pictures.size(), 7U);
    EXPECT_NEAR(pictures[1].time, 0.5 - 1.0 / 600, 1e-9);
    expectColour(pictures[1].colour, Qt::green);
    EXPECT_NEAR(pictures[2].time, 0.505, 1e-9);
    expectColour(pictures[2].colour, Qt::yellow);
    EXPECT_NEAR(pictures[3].time, 31.0 / 60, 1e-9);
    expectColour(pictures[3].colour, Qt::cyan);
    EXPECT_NEAR(pictures[4].time, 1.0, 1e-9);
    expectColour(pictures[4].colour, Qt::blue);
    EXPECT_NEAR(pictures[5].time, 1.75, 1e-9);
    expectColour(pictures[5].colour, Qt::white);
    EXPECT_NEAR(pictures[6].time, 2 - 1.0 / 60, 1e-9); // the last picture is repeated at the end all the same
    const PictureTally& tally = recorder.tally();
    EXPECT_EQ(tally.taken, 8);
    EXPECT_EQ(tally.replaced, 1);
    EXPECT_EQ(tally.refused, 0);
    EXPECT_EQ(tally.repeated, 1);
    EXPECT_NEAR(probeMedia(url.toLocalFile()).video->duration, 2, 1e-9);
    QFile::remove(url.toLocalFile());
}

TEST_F(FrameRecorderTest, SnapshotWidthFollowsTheWindowScale)
{
    view.scale.reset();
    clock.resume();
    recorder.start();
    view.scale = 4; // the next picture is asked for as soon as this one arrives
    view.deliver(Qt::red);
    next(1);
    ASSERT_EQ(view.widths.size(), 2U);
    EXPECT_DOUBLE_EQ(view.widths[0], 32); // no window: scale 2
    EXPECT_DOUBLE_EQ(view.widths[1], 16);
    recorder.cancel();
}

TEST(FrameRecorder, UnencodableSizeCannotStart)
{
    VirtualClock host;
    RecordingClock clock(host);
    ScriptedView view;
    FrameRecorder recorder(view, QSizeF(63, 36), clock, host);
    try {
        recorder.start();
        FAIL() << "started";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.kind(), ExportError::Case::cannotStart);
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Could not start the export: ")));
    }
    EXPECT_FALSE(view.waiting());
}
