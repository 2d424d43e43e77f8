/*
 * Checks that a TaskHandle runs a coroutine as its current work, cancels it through a stop token
 * and keeps counting it as running until it has unwound. Starting new work, calling cancel and
 * destroying the handle each stop what was running. Cancellation reaches a sleeping coroutine
 * through the event loop, so the tests call processEvents before they look at the outcome; the
 * virtual clock then moves the work that is left.
 */
#include "base/Cancelled.h"
#include "base/Clock.h"
#include "base/TaskHandle.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace kestrava;

TEST(TaskHandle, StartingNewWorkCancelsThePrevious)
{
    VirtualClock clock;
    TaskHandle handle;
    std::vector<std::string> log;
    const auto work = [&](std::string name) {
        // The name is captured by copy since the log entries are written after work() has
        // returned.
        return [&, name](std::stop_token token) -> QCoro::Task<void> {
            try {
                co_await clock.sleep(1, token);
                log.push_back(name + " done");
            } catch (const Cancelled&) {
                log.push_back(name + " cancelled");
                // Rethrowing lets the handle see the cancellation, as it would from work that does
                // not catch it.
                throw;
            }
        };
    };

    handle.start(work("first"));
    EXPECT_TRUE(handle.isRunning());
    handle.start(work("second"));
    QCoreApplication::processEvents();
    // The first sleep was ended by the stop, so this second of virtual time completes the second
    // one.
    clock.advance(1);

    EXPECT_EQ(log, (std::vector<std::string>{"first cancelled", "second done"}));
    EXPECT_FALSE(handle.isRunning());
}

TEST(TaskHandle, CancelStopsTheWorkAndOtherFailuresDoNotEscape)
{
    VirtualClock clock;
    TaskHandle handle;
    bool reachedEnd = false;
    handle.start([&](std::stop_token token) -> QCoro::Task<void> {
        co_await clock.sleep(5, token);
        reachedEnd = true;
    });
    handle.cancel();
    QCoreApplication::processEvents();
    clock.advance(10);
    EXPECT_FALSE(reachedEnd);
    EXPECT_FALSE(handle.isRunning());

    handle.start([](std::stop_token) -> QCoro::Task<void> {
        throw std::runtime_error("boom");
        // The unreachable co_return makes this lambda a coroutine, so the exception ends up in its
        // task instead of being thrown by the plain call.
        co_return;
    });
    EXPECT_FALSE(handle.isRunning());
}

TEST(TaskHandle, DestroyingTheHandleCancelsItsWork)
{
    VirtualClock clock;
    bool reachedEnd = false;
    {
        TaskHandle handle;
        handle.start([&](std::stop_token token) -> QCoro::Task<void> {
            co_await clock.sleep(1, token);
            reachedEnd = true;
        });
    }
    QCoreApplication::processEvents();
    clock.advance(2);
    EXPECT_FALSE(reachedEnd);
}

TEST(TaskHandle, FinishedWaitsForTheWorkHoweverItEnds)
{
    VirtualClock clock;
    TaskHandle handle;
    std::vector<std::string> log;
    const auto waiter = [&](std::string name) -> QCoro::Task<void> {
        co_await handle.finished();
        log.push_back(name);
    };

    // With no work yet, finished() completes at once, so the waiter logs before the call returns.
    waiter("nothing ran");
    EXPECT_EQ(log, (std::vector<std::string>{"nothing ran"}));

    handle.start([&](std::stop_token token) -> QCoro::Task<void> { co_await clock.sleep(1, token); });
    waiter("first");
    waiter("second");
    QCoreApplication::processEvents();
    EXPECT_EQ(log.size(), 1u);
    clock.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"nothing ran", "first", "second"}));

    handle.start([&](std::stop_token token) -> QCoro::Task<void> { co_await clock.sleep(5, token); });
    waiter("cancelled");
    handle.cancel();
    QCoreApplication::processEvents();
    // The clock stands still here: the waiter is released by the cancellation and not by the 5
    // second deadline.
    clock.advance(0);
    EXPECT_EQ(log.back(), "cancelled");
    waiter("after the end");
    EXPECT_EQ(log.back(), "after the end");
}

TEST(TaskHandle, CancelledWorkStaysTrackedUntilItHasUnwound)
{
    VirtualClock clock;
    // Work that takes a second of its own to unwind once cancelled.
    const auto slowToStop = [&](std::stop_token token) -> QCoro::Task<void> {
        try {
            co_await clock.sleep(10, token);
        } catch (const Cancelled&) {
        }
        // This sleep has an empty token, so the stop cannot shorten it.
        co_await clock.sleep(1, {});
    };
    const auto quick = [](std::stop_token) -> QCoro::Task<void> { co_return; };
    const std::vector<std::pair<const char*, std::function<void(TaskHandle&, TaskHandle&)>>> cases = {
        {"new work started", [&](TaskHandle& handle, TaskHandle&) { handle.start(quick); }},
        {"cancelled", [](TaskHandle& handle, TaskHandle&) { handle.cancel(); }},
        {"taken over, then new work started",
            [&](TaskHandle& handle, TaskHandle& other) {
                other.takeOver(handle);
                other.start(quick);
            }},
    };
    for (const auto& [name, interrupt] : cases) {
        SCOPED_TRACE(name);
        TaskHandle handle;
        TaskHandle other;
        handle.start(slowToStop);
        interrupt(handle, other);
        QCoreApplication::processEvents();
        // Either handle may hold the unwinding work, since takeOver moves it to the other one.
        EXPECT_TRUE(handle.isRunning() || other.isRunning());
        clock.advance(0.9);
        EXPECT_TRUE(handle.isRunning() || other.isRunning());
        // 0.9 + 0.2 = 1.1 seconds, just past the one second of unwinding.
        clock.advance(0.2);
        EXPECT_FALSE(handle.isRunning() || other.isRunning());
    }
}
