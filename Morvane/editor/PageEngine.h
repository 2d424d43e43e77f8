#pragma once

#include "capture/PageLoadState.h"
#include "capture/RecordingRun.h"
#include "model/InteractionEvent.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <vector>

namespace kestrava {

class AutomationEngine;
class WebViewPlace;

// What the editor model needs of the engine that shows and drives the live page. Main thread only.
class PageEngine {
public:
    virtual ~PageEngine() = default;

    // Called by the engine after every change of its load state.
    virtual void setLoadStateHandler(std::function<void(const PageLoadState&)> handler) = 0;
    // Returns when the page has loaded; throws EngineError when it does not.
    virtual QCoro::Task<void> load(QUrl url, std::stop_token token) = 0;
    // The browser engine itself, for work that records or reads the page; none where no browser runs.
    virtual AutomationEngine* automation() = 0;
    // The browser engine that reads the page; throws EngineError::actionFailed where none runs.
    AutomationEngine& reader();
    // Stops a running load and shows an empty page.
    virtual void blank() = 0;
    // Stops a running load; the page stays as far as it came.
    virtual void stopLoading() = 0;

    // Where the live page shows, for a window that hosts it; none where no browser runs.
    virtual WebViewPlace* place() { return nullptr; }

    // Plays `script` on the page, held at its shape's viewport wherever it shows, and records the take (RecordingRun).
    virtual QCoro::Task<RecordingRun::Take> record(DemoScript script, RecordingClock& clock, bool usingLoadedPage,
        StepStatusHandler onStatus, std::stop_token token)
        = 0;
    // The pointer samples and focus points of the current or last recording.
    virtual const std::vector<InteractionEvent>& events() const = 0;
    virtual const std::map<QUuid, QPointF>& focus() const = 0;

    // The automation engine with its live web view.
    static std::unique_ptr<PageEngine> live();
};

} // namespace kestrava
