/*
 * Records real takes of short scripts through the web engine and checks the finished movie, the
 * pointer log and the clock against the script. The fixture's `record` waits for the take while a
 * status handler gathers failed steps and the page's pixel scale into members, which the tests
 * read once the take is back. A separate test pins the viewport and pixel density per aspect
 * ratio, the numbers the movie sizes are built from.
 */
#include "capture/RecordingRun.h"

#include "base/AppInfo.h"
#include "base/Cancelled.h"
#include "capture/AutomationEngine.h"
#include "model/SampleProject.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaInfo.h"
#include "platform/web/WebWindow.h"
#include "support/AwaitResult.h"
#include "support/StepOf.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

// Share of sampled pixels that differ clearly between two pictures of one size.
double changed(const QImage& a, const QImage& b)
{
    // Looks at one pixel in 16 each way, so a 2880 × 1620 frame gives 180 × 102 = 18,360 samples.
    // The three channel differences are added up, 765 at most, and a sum of 60 or less does not
    // count. `b` must be at least as large as `a`, and `a` must not be empty, since `total` is the
    // divisor.
    int differing = 0, total = 0;
    for (int y = 0; y < a.height(); y += 16)
        for (int x = 0; x < a.width(); x += 16, ++total) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60)
                ++differing;
        }
    return static_cast<double>(differing) / total;
}

class RecordingRunTest : public ::testing::Test {
protected:
    RecordingRun::Take record(const DemoScript& script, std::stop_token token = {})
    {
        const QSizeF points = RecordingRun::viewport(script.aspectRatio);
        WebWindow window(engine.webView(), points.toSize());
        StepStatusHandler onStatus = [this](const QUuid& id, const StepStatus& status) {
            if (status.kind == StepStatus::Kind::failed)
                failures.push_back(id);
            // Sampled inside the handler, because the scale is back at 1 by the time the take
            // returns.
            scales.push_back(engine.webView().pixelScale());
        };
        return test::awaitResult(RecordingRun::record(engine, script, clock, false, std::move(onStatus), token));
    }

    AutomationEngine engine;
    RecordingClock clock;
    std::vector<QUuid> failures;
    std::vector<double> scales;
};

} // namespace

TEST(RecordingRunSizes, ViewportAndPixelsPerShape)
{
    EXPECT_EQ(RecordingRun::viewport(AspectRatio::landscape), QSizeF(1440, 810));
    EXPECT_EQ(RecordingRun::viewport(AspectRatio::portrait), QSizeF(450, 800));
    EXPECT_EQ(RecordingRun::viewport(AspectRatio::square), QSizeF(1080, 1000));
    EXPECT_EQ(RecordingRun::pixelsPerPoint(AspectRatio::landscape), 2);
    EXPECT_EQ(RecordingRun::pixelsPerPoint(AspectRatio::portrait), 3);
    EXPECT_EQ(RecordingRun::pixelsPerPoint(AspectRatio::square), 2);
}

TEST_F(RecordingRunTest, SamplePageTakeLastsExactlyTheScript)
{
    DemoScript script;
    script.url = AppInfo::sampleURL();
    script.steps = {test::stepOf(StepAction::Navigate{}, 1.0),
        test::stepOf(StepAction::Click{QStringLiteral("New Project")}, 1.2), test::stepOf(StepAction::Wait{0.6}, 0.6)};
    const RecordingRun::Take take = record(script);
    EXPECT_TRUE(failures.empty());
    // Rendered at the movie's scale during the take, not enlarged afterwards.
    ASSERT_FALSE(scales.empty());
    EXPECT_DOUBLE_EQ(scales.front(), 2);
    EXPECT_DOUBLE_EQ(engine.webView().pixelScale(), 1);

    const Recording& recording = take.recording;
    // 1.0 + 1.2 + 0.6 from the three steps.
    EXPECT_DOUBLE_EQ(recording.duration, 2.8);
    EXPECT_EQ(recording.viewport, QSizeF(1440, 810));
    ASSERT_TRUE(recording.media);
    EXPECT_EQ(recording.media->path(), recording.rawURL.toLocalFile());
    EXPECT_TRUE(recording.slices.empty());
    EXPECT_FALSE(recording.microphone);
    EXPECT_FALSE(recording.events.empty());
    EXPECT_TRUE(take.focus.contains(script.steps[1].id));
    // The page load is not in the take: the clock stood still while it ran.
    EXPECT_GE(clock.now(), 2.8);
    // This clock follows real time, so the end may be overshot, though by less than 0.7 s.
    EXPECT_LT(clock.now(), 3.5);

    const MediaInfo info = probeMedia(recording.rawURL.toLocalFile());
    ASSERT_TRUE(info.video);
    EXPECT_EQ(info.video->size, QSize(2880, 1620));
    EXPECT_NEAR(info.video->duration, 2.8, 1e-6);
    EXPECT_GT(info.video->frameCount, 2);

    FrameReader reader(MediaFile{recording.rawURL.toLocalFile()});
    // 0.5 s lies in the Navigate step, before the click's step begins at 1.0; 2.7 s lies in the
    // closing wait, which runs from 2.2 to 2.8.
    const auto before = reader.frame(0.5);
    const auto after = reader.frame(2.7);
    ASSERT_TRUE(before && after);
    // 0.5 % of 18,360 samples is 91.8, so at least 92 must differ.
    EXPECT_GT(changed(*before, *after), 0.005) << "the click's dialog should show in the movie";
}

TEST_F(RecordingRunTest, PortraitIsRecordedAtThreePixelsPerPoint)
{
    DemoScript script;
    script.url = AppInfo::sampleURL();
    script.aspectRatio = AspectRatio::portrait;
    script.steps = {test::stepOf(StepAction::Navigate{}, 0.5)};
    const RecordingRun::Take take = record(script);
    EXPECT_EQ(take.recording.viewport, QSizeF(450, 800));
    ASSERT_FALSE(scales.empty());
    EXPECT_DOUBLE_EQ(scales.front(), 3);
    const MediaInfo info = probeMedia(take.recording.rawURL.toLocalFile());
    ASSERT_TRUE(info.video);
    // 450 × 3 by 800 × 3.
    EXPECT_EQ(info.video->size, QSize(1350, 2400));
    EXPECT_NEAR(info.video->duration, 0.5, 1e-6);
}

TEST_F(RecordingRunTest, CancellingDiscardsTheMovie)
{
    DemoScript script = SampleProject::script();
    std::stop_source stop;
    // Fires from the event loop 1.5 s of real time in, so the take has to last longer than that or
    // nothing would be thrown.
    QTimer::singleShot(1500, [&stop] { stop.request_stop(); });
    EXPECT_THROW(record(script, stop.get_token()), Cancelled);
    const QDir scratch(Scratch::directory());
    // Looks at all `raw-*` files in the directory, so a movie left there by another take would
    // fail this too.
    EXPECT_TRUE(scratch.entryList({QStringLiteral("raw-*")}, QDir::Files).isEmpty());
}
