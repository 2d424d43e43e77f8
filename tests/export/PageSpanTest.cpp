#include "export/Exporter.h"
#include "export/FlatRun.h"
#include "export/FrameSource.h"
#include "export/MovieWriter.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace kestrava {
namespace {

// Half a second for each recorded picture, so that long spans of frames show one picture framed alike, while the
// pointer moves and clicks, captions change, and the camera zooms in and out again in the middle.
std::shared_ptr<const VudovaScene> spanningScene(double duration)
{
    std::vector<InteractionEvent> events;
    for (int i = 0; i < 30; ++i)
        events.push_back({0.05 + i * duration / 30, {60 + i * 7.0, 80 + (i % 6) * 25.0}, i % 9 == 4, std::nullopt});
    DemoScript script;
    script.url = QUrl(QStringLiteral("https://shop.example.com/"));
    for (const char* caption : {"Open the cart", "Pick a plan", "Pay"}) {
        DemoStep step;
        step.duration = duration / 3;
        step.caption = QString::fromUtf8(caption);
        script.steps.push_back(step);
    }
    Recording take;
    take.viewport = {320, 240};
    take.duration = duration;
    take.events = events;
    ZoomRegion zoom;
    zoom.stepID = script.steps[1].id;
    zoom.start = 1.0;
    zoom.end = 1.6;
    zoom.scale = 1.8;
    zoom.focus = {0.3, 0.4};
    return std::make_shared<const VudovaScene>(
        script, VudovaSettings{}, take, std::vector<ZoomRegion>{zoom}, QSizeF(480, 270), true,
        std::vector<InteractionEvent>{});
}

// The largest mean difference of a channel over 8 × 8 blocks: the encoder's loss here stays below 28 (in its first
// frames; 10 later), a stale pointer, caption or page leaves 40 to 100.
double worstBlock(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    double worst = 0;
    for (int top = 0; top + 8 <= first.height(); top += 8)
        for (int left = 0; left + 8 <= first.width(); left += 8) {
            double sum = 0;
            for (int y = top; y < top + 8; ++y)
                for (int x = left; x < left + 8; ++x) {
                    const QRgb p = first.pixel(x, y);
                    const QRgb q = second.pixel(x, y);
                    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                        + std::abs(qBlue(p) - qBlue(q));
                }
            worst = std::max(worst, sum / (64 * 3));
        }
    return worst;
}

// Every exported frame, decoded, is the frame drawn alone from the recording decoded at its time, however much of
// it the export took from the frames before.
TEST(PageSpanTest, EveryExportedFrameIsTheFrameDrawnAlone)
{
    test::TempDir dir;
    const QString source = dir.file("source.mp4");
    constexpr double duration = 2.4;
    test::writeIndexedMovie(source, 5, 2);
    MovieJob job;
    job.picture = MediaFile{source};
    job.duration = duration;
    job.scene = spanningScene(duration);
    job.settings.format = ExportSettings::Format::mp4;
    job.settings.fps = 60;
    const QString out = dir.file("out.mp4");
    Exporter::write(job, out, {}, {});

    const VudovaScene& scene = *job.scene;
    const FramePlan plan = FramePlan::of(job);
    const QImage underlay = flatUnderlay(scene, {plan.width, plan.height});
    FrameSource recorded(job.picture);
    SequentialFrameReader exported(MediaFile{out});
    std::int64_t index = 0;
    bool moved = false;
    while (std::optional<TimedFrame> frame = exported.next()) {
        ASSERT_LT(index, plan.count);
        const double time = plan.time(index);
        moved = moved || !scene.framesPageAlike(0, time);
        QImage alone(plan.width, plan.height, QImage::Format_ARGB32_Premultiplied);
        drawFlatRun(scene, underlay, *recorded.frame(time), {time}, alone, [](const QImage&, const auto&) {});
        EXPECT_LT(worstBlock(frame->image, alone), 36) << "frame " << index;
        ++index;
    }
    EXPECT_EQ(index, plan.count);
    EXPECT_TRUE(moved);
}

} // namespace
} // namespace kestrava
