#pragma once

#include "capture/AutomationEngine.h"
#include "platform/web/WebWindow.h"
#include "support/AwaitResult.h"
#include "support/PageFixture.h"

#include <gtest/gtest.h>

namespace kestrava::test {

// An engine whose page is shown in a 1440 × 810 off-screen window.
class EngineHarness : public testing::Test {
protected:
    explicit EngineHarness(Clock& clock = Clock::system())
        : engine(clock)
        , window(engine.webView(), QSize(1440, 810))
    {
    }

    void load(const QUrl& url) { awaitResult(engine.load(url, {})); }

    Json page(const QString& body, Json arguments = Json::object(), WebWorld world = WebWorld::page)
    {
        return awaitResult(engine.webView().call(world, body, std::move(arguments), {}));
    }

    AutomationEngine engine;
    WebWindow window;
};

} // namespace kestrava::test
