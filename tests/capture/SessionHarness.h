#pragma once

#include "base/Clock.h"
#include "capture/WalkthroughSession.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrava::test {

// Moves a take's time forward in steps of 4 ms, each also waited in real time so that real work (the engine,
// encoders, captures) goes on, until `done` holds or `seconds` have passed.
inline bool advanceUntil(VirtualClock& wall, const std::function<bool()>& done, double seconds = 20)
{
    const auto steps = std::lround(seconds / 0.004);
    for (long i = 0; i < steps && !done(); ++i) {
        wall.advance(0.004);
        QEventLoop loop;
        QTimer::singleShot(4, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// A walkthrough session on virtual time that records the phases it shows and what it hands over.
class SessionHarness : public ::testing::Test {
protected:
    using Phase = WalkthroughSession::Phase;

    explicit SessionHarness(const QString& address)
        : owned(std::make_unique<WalkthroughSession>(address, wall))
        , session(*owned)
    {
        session.onClose = [this](std::optional<WalkthroughEdit> edit) {
            ++closes;
            handedOver = std::move(edit);
        };
        session.onChange = [this] {
            if (!(phases.back() == session.phase()))
                phases.push_back(session.phase());
        };
    }

    // The session's cancelled sleeps end on the event loop after it went, still on this clock.
    ~SessionHarness() override
    {
        owned.reset();
        QCoreApplication::processEvents();
    }

    bool advanceUntil(const std::function<bool()>& done, double seconds = 20)
    {
        return test::advanceUntil(wall, done, seconds);
    }
    void advance(double seconds)
    {
        advanceUntil([] { return false; }, seconds);
    }

    VirtualClock wall;
    std::unique_ptr<WalkthroughSession> owned;
    WalkthroughSession& session;
    std::vector<Phase> phases{Phase{}};
    int closes = 0;
    std::optional<WalkthroughEdit> handedOver;
};

} // namespace kestrava::test
