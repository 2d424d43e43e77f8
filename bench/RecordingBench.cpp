// Frames per second that a recording run of the sample script actually records (landscape, 2 pixels per
// point), next to the rate at which the page itself paints (requestAnimationFrame callbacks) while the take's
// clock runs: both count over the take alone, set-up and finishing left out. Goal: every frame the page
// paints, up to 60 per second. The platform comes from the environment:
//   QT_QPA_PLATFORM=offscreen recording_bench
//   xvfb-run -a env QT_QPA_PLATFORM=xcb recording_bench

#include "capture/AutomationEngine.h"
#include "capture/FrameRecorder.h"
#include "capture/RecordingRun.h"
#include "model/SampleProject.h"
#include "platform/media/MediaInfo.h"
#include "platform/web/WebWindow.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <optional>

using namespace kestrava;

namespace {

// Each paint's wall time in milliseconds since the epoch.
const char* const countPaints = R"(window.paints = [];
const tick = () => { window.paints.push(performance.timeOrigin + performance.now()); requestAnimationFrame(tick); };
requestAnimationFrame(tick);
return true;)";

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
