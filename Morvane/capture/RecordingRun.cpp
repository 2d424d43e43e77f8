#include "capture/RecordingRun.h"

#include "capture/AutomationEngine.h"
#include "capture/FrameRecorder.h"
#include "capture/WebViewFrames.h"
#include "platform/web/WebView.h"

namespace kestrava {

namespace {

// Renders the page at the movie's pixels per point for the length of a take, whatever the screen's ratio.
class RenderScale {
public:
    RenderScale(WebView& view, double scale)
        : view_(view)
        , previous_(view.pixelScale())
    {
        view_.setPixelScale(scale);
    }
    ~RenderScale() { view_.setPixelScale(previous_); }
    RenderScale(const RenderScale&) = delete;
    RenderScale& operator=(const RenderScale&) = delete;

private:
    WebView& view_;
    double previous_;
};

} // namespace

QSizeF RecordingRun::viewport(AspectRatio aspect)
{
    switch (aspect) {
    case AspectRatio::portrait:
        return {450, 800};
    case AspectRatio::square:
        return {1080, 1000};
    case AspectRatio::landscape:
        break;
    }
    return {1440, 810};
}

int RecordingRun::pixelsPerPoint(AspectRatio aspect)
{
    return aspect == AspectRatio::portrait ? 3 : 2;
}

QCoro::Task<RecordingRun::Take> RecordingRun::record(AutomationEngine& engine, DemoScript script, RecordingClock& clock,
    bool usingLoadedPage, StepStatusHandler onStatus, std::stop_token token)
{
    const QSizeF points = viewport(script.aspectRatio);
    const int scale = pixelsPerPoint(script.aspectRatio);
    WebViewFrames frames(engine.webView());
    const RenderScale rendering(engine.webView(), scale / frames.windowScale().value_or(1));
    co_await frames.settle(points.width(), scale, token);
    FrameRecorder recorder(frames, points * scale, clock);
    recorder.start();
    clock.resume();

    double duration = 0;
    for (const DemoStep& step : script.steps)
        duration += step.duration;
    RunResult run;
    QUrl movie;
    std::exception_ptr failure;
    try {
        run = co_await engine.run(std::move(script), points, clock, usingLoadedPage, std::move(onStatus), token);
        clock.pause();
        movie = co_await recorder.finish(duration);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await recorder.discard();
        std::rethrow_exception(failure);
    }

    Take take;
    take.recording.rawURL = movie;
    take.recording.duration = duration;
    take.recording.viewport = points;
    take.recording.events = std::move(run.events);
    take.recording.media = Scratch::Media(movie.toLocalFile());
    take.focus = std::move(run.focus);
    take.pictures = recorder.tally();
    co_return take;
}

} // namespace kestrava
