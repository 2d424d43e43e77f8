// Frames per second that a recording run of the sample script actually records (landscape, 2 pixels per
// point), next to the rate at which the page itself paints (requestAnimationFrame callbacks) while the take's
// clock runs: both count over the take alone, set-up and finishing left out. Each paint also gives a mark in
// the page's corner a colour of its own, so that the movie, decoded, tells how many of the painted frames it
// kept (a frame recorded twice counts once); the recorder's own tally says where the others went (replaced by the
// sixtieth rule, refused by a full encoder queue, or never taken), next to the rate at which the page paints before the take, while
// nothing records it (a recorder that slows the page shows there). Goal: every frame the page paints, up to
// 60 per second. The platform comes from the environment:
//   QT_QPA_PLATFORM=offscreen recording_bench
//   xvfb-run -a env QT_QPA_PLATFORM=xcb recording_bench

#include "capture/AutomationEngine.h"
#include "capture/FrameRecorder.h"
#include "capture/RecordingRun.h"
#include "model/SampleProject.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaInfo.h"
#include "platform/web/WebWindow.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

using namespace kestrava;

namespace {

// Each paint's wall time in milliseconds since the epoch, and a mark of 64 points whose colour codes the
// paint's number (eight levels a channel).
const char* const countPaints = R"(window.paints = [];
const mark = document.createElement("div");
mark.style.cssText = "position:fixed;left:0;top:0;width:64px;height:64px;z-index:2147483647;pointer-events:none";
document.documentElement.appendChild(mark);
const level = (code) => (code & 7) * 32 + 16;
const tick = () => {
    const code = window.paints.length % 512;
    mark.style.background = `rgb(${level(code)},${level(code >> 3)},${level(code >> 6)})`;
    window.paints.push(performance.timeOrigin + performance.now());
    requestAnimationFrame(tick);
};
requestAnimationFrame(tick);
return true;)";

// The paint number (modulo 512) that the mark shows in a picture decoded at 1/8 of its size.
int markCode(const QImage& image)
{
    const QColor colour = image.pixelColor(8, 8);
    const auto level = [](int value) { return std::clamp(static_cast<int>(std::lround((value - 16) / 32.0)), 0, 7); };
    return level(colour.red()) | level(colour.green()) << 3 | level(colour.blue()) << 6;
}

// How many painted frames a movie holds: pictures whose mark differs from the one before.
int keptPaints(const QString& path, QSize pixels)
{
    SequentialFrameReader reader(MediaFile{path}, pixels / 8);
    int kept = 0;
    std::optional<int> previous;
    while (const auto frame = reader.next()) {
        const int code = markCode(frame->image);
        if (code != previous)
            ++kept;
        previous = code;
    }
    return kept;
}

constexpr double aloneSeconds = 2;

const char* const paintsBetween = R"(return window.paints.filter((t) => t >= from && t <= to).length;)";

// The host's steady clock, noting the wall time of the first and the last reading: the take's clock reads
// it when it starts and when it stops.
class SpanClock final : public Clock {
public:
    double now() const override
    {
        const double wall = QDateTime::currentMSecsSinceEpoch();
        if (!first_)
            first_ = wall;
        last_ = wall;
        return Clock::system().now();
    }
    QCoro::Task<void> sleep(double seconds, std::stop_token token) override
    {
        return Clock::system().sleep(seconds, token);
    }
    double first() const { return first_.value_or(0); }
    double last() const { return last_; }

private:
    mutable std::optional<double> first_;
    mutable double last_ = 0;
};

QCoro::Task<int> measure()
{
    const DemoScript script = SampleProject::script();
    AutomationEngine engine;
    WebWindow window(engine.webView(), RecordingRun::viewport(script.aspectRatio).toSize());
    // The page is loaded first so that the paint counter lives through the take.
    co_await engine.load(script.url, {});
    co_await engine.webView().call(WebWorld::page, QString::fromUtf8(countPaints), Json::object(), {});

    // What the page paints while nothing records it.
    const double aloneFrom = QDateTime::currentMSecsSinceEpoch();
    co_await Clock::system().sleep(aloneSeconds, {});
    const double aloneTo = QDateTime::currentMSecsSinceEpoch();
    Json alone = Json::object();
    alone["from"] = aloneFrom;
    alone["to"] = aloneTo;
    const Json paintedAlone
        = co_await engine.webView().call(WebWorld::page, QString::fromUtf8(paintsBetween), std::move(alone), {});

    SpanClock host;
    RecordingClock clock(host);
    const RecordingRun::Take take = co_await RecordingRun::record(engine, script, clock, true, {}, {});
    const double seconds = (host.last() - host.first()) / 1000;
    Json span = Json::object();
    span["from"] = host.first();
    span["to"] = host.last();
    const Json painted
        = co_await engine.webView().call(WebWorld::page, QString::fromUtf8(paintsBetween), std::move(span), {});

    const MediaInfo info = probeMedia(take.recording.rawURL.toLocalFile());
    const double recorded = static_cast<double>(info.video ? info.video->frameCount : 0) / take.recording.duration;
    const double paints = seconds > 0 ? painted.get<double>() / seconds : 0.0;
    std::printf("platform %s, %dx%d pixels: recorded %.1f frames/s over %.2f s, page painted %.1f frames/s over "
                "%.2f s, ratio %.2f (goal: min(paint rate, 60))\n",
        qPrintable(QGuiApplication::platformName()), info.video ? info.video->size.width() : 0,
        info.video ? info.video->size.height() : 0, recorded, take.recording.duration, paints, seconds,
        paints > 0 ? recorded / paints : 0.0);
    const int kept = keptPaints(take.recording.rawURL.toLocalFile(), info.video ? info.video->size : QSize());
    const int paintCount = painted.get<int>();
    const double aloneRate = paintedAlone.get<double>() * 1000 / (aloneTo - aloneFrom);
    const double keptRate = kept / take.recording.duration;
    std::printf("kept %d of %d painted frames, ratio %.2f; %.1f kept frames/s against %.1f painted/s before the take, "
                "ratio %.2f\n",
        kept, paintCount, paintCount > 0 ? static_cast<double>(kept) / paintCount : 0.0, keptRate, aloneRate,
        aloneRate > 0 ? keptRate / aloneRate : 0.0);
    const PictureTally& tally = take.pictures;
    std::printf("pictures taken: %d (%.1f a second); replaced by a newer one of their sixtieth: %d; refused by a full "
                "encoder queue: %d; repeats of the picture before, left out: %d; new pictures encoded: %d\n",
        tally.taken, tally.taken / take.recording.duration, tally.replaced, tally.refused, tally.repeated,
        tally.encoded());
    std::printf("painted frames lost: %d\n", paintCount - kept);
    const double megabits = QFileInfo(take.recording.rawURL.toLocalFile()).size() * 8 / 1e6;
    std::printf("movie: %.1f Mbit/s (asked for %.0f)\n", megabits / take.recording.duration,
        static_cast<double>(FrameRecorder::bitRate) / 1e6);
    std::fflush(stdout);
    co_return 0;
}

QCoro::Task<int> run()
{
    try {
        co_return co_await measure();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        co_return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AutomationEngine::prepareProcess();
    QGuiApplication app(argc, argv);
    return QCoro::waitFor(run());
}
