#pragma once

#include "capture/PageLoadState.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <stop_token>

namespace kestrava {

class AutomationEngine;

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

    // The automation engine with its live web view.
    static std::unique_ptr<PageEngine> live();
};

} // namespace kestrava
