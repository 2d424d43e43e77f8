#pragma once

#include "base/Clock.h"
#include "capture/PageDriver.h"
#include "capture/PageLoadState.h"
#include "capture/RecordingClock.h"
#include "capture/ScriptRunner.h"
#include "model/DemoScript.h"
#include "model/PageOverview.h"
#include "platform/web/WebView.h"

#include <QCoro/QCoroTask>
#include <QSizeF>

#include <functional>
#include <memory>
#include <stop_token>

namespace kestrava {

// Owns one web view, loads pages into it and drives them through the page script installed
// in every page; the built-in pages are served to it. Main thread only.
class AutomationEngine final : public PageDriver {
public:
    static constexpr double loadTimeout = 20;
    static constexpr double loadPoll = 0.03;
    // The page reader's patience with pages that are still painting.
    static constexpr double firstReadDelay = 0.32;
    static constexpr double readRetryDelay = 0.42;
    static constexpr int reads = 5;

    // Readies the process for the engine; call before the Qt application object exists.
    static void prepareProcess();

    // `clock` gives the load time-out and every wait that is not on a recording clock.
    explicit AutomationEngine(Clock& clock = Clock::system());
    ~AutomationEngine() override;
    AutomationEngine(const AutomationEngine&) = delete;
    AutomationEngine& operator=(const AutomationEngine&) = delete;

    WebView& webView() const { return *view_; }

    // Called after every change of the load state.
    void setLoadStateHandler(std::function<void(const PageLoadState&)> handler)
    {
        onLoadStateChange_ = std::move(handler);
    }
    const PageLoadState& loadState() const { return loadState_; }

    // The pointer log and focus points of the current or last run.
    const std::vector<InteractionEvent>& events() const { return run_.events; }
    const std::map<QUuid, QPointF>& focus() const { return run_.focus; }

    // Returns when the page has loaded; throws EngineError::loadFailed or loadTimedOut.
    QCoro::Task<void> load(QUrl url, std::stop_token token) override;

    // The page's interactive elements as JSON text, for a planner.
    QCoro::Task<QString> domSnapshot(std::stop_token token);

    // The page's title, description and up to 28 sections, read in the program's world, which
    // keeps each section's element for frameSection(). Reads again while the page has no
    // sections yet; throws EngineError::actionFailed when it stays empty, WebScriptError when
    // the reader cannot run.
    QCoro::Task<PageOverview> overview(std::stop_token token);

    QCoro::Task<QRectF> locate(QString target, std::stop_token token) override;
    QCoro::Task<void> perform(QString call, Json arguments, QString failure, std::stop_token token) override;
    // Looks the label up among the sections the page reader left in the program's world.
    QCoro::Task<std::optional<QRectF>> frameSection(QString label, std::stop_token token) override;
    bool isLoading() const override;

    // Plays `script` in the web view, which shows the page at `viewport`; throws only Cancelled.
    QCoro::Task<RunResult> run(DemoScript script, QSizeF viewport, RecordingClock& clock, bool usingLoadedPage,
        StepStatusHandler onStatus, std::stop_token token);

private:
    void onNavigation(const WebNavigation& navigation);
    void setLoadState(PageLoadState state);

    Clock& clock_;
    std::unique_ptr<WebView> view_;
    std::function<void(const PageLoadState&)> onLoadStateChange_;
    PageLoadState loadState_;
    RunResult run_;
};

} // namespace kestrava
