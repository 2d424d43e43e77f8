/*
 * Provides the page engine that drives a real web view. LiveEngine hands loading, recording and
 * event queries to a single AutomationEngine, and reader gives callers that engine as a reference
 * or throws when there is none.
 */
#include "capture/AutomationEngine.h"
#include "capture/EngineError.h"
#include "editor/PageEngine.h"
#include "platform/web/WebViewPlace.h"

namespace kestrava {

namespace {

class LiveEngine final : public PageEngine {
public:
    void setLoadStateHandler(std::function<void(const PageLoadState&)> handler) override
    {
        engine_.setLoadStateHandler(std::move(handler));
    }
    QCoro::Task<void> load(QUrl url, std::stop_token token) override { return engine_.load(std::move(url), token); }
    AutomationEngine* automation() override { return &engine_; }
    void blank() override
    {
        // Ends a load still in progress before the empty page takes its place.
        engine_.webView().stop();
        engine_.webView().load(QUrl(QStringLiteral("about:blank")));
    }
    void stopLoading() override { engine_.webView().stop(); }

    QCoro::Task<RecordingRun::Take> record(DemoScript script, RecordingClock& clock, bool usingLoadedPage,
        StepStatusHandler onStatus, std::stop_token token) override
    {
        // Lives in the coroutine's frame, so the hold lasts until the recording has ended, by
        // exception too. It reads the aspect ratio before the script is moved away below.
        const WebViewPlace::Hold hold(place_, RecordingRun::viewport(script.aspectRatio));
        co_return co_await RecordingRun::record(
            engine_, std::move(script), clock, usingLoadedPage, std::move(onStatus), std::move(token));
    }
    const std::vector<InteractionEvent>& events() const override { return engine_.events(); }
    const std::map<QUuid, QPointF>& focus() const override { return engine_.focus(); }
    WebViewPlace* place() override { return &place_; }

private:
    AutomationEngine engine_;
    // Built from engine_'s web view, so it must stay declared after engine_; it is then also
    // destroyed first.
    WebViewPlace place_{engine_.webView()};
};

} // namespace

// Throws instead of returning null, so callers needn't check for an engine without a browser.
AutomationEngine& PageEngine::reader()
{
    if (AutomationEngine* browser = automation())
        return *browser;
    throw EngineError::actionFailed(QStringLiteral("No browser runs to read the page."));
}

std::unique_ptr<PageEngine> PageEngine::live()
{
    return std::make_unique<LiveEngine>();
}

} // namespace kestrava
