/*
 * Checks that onWorker runs blocking work off the main thread and brings its result, exception or
 * cancellation back to the coroutine that awaits it on the main thread, and that postToMainThread
 * hands work over from another thread. The onWorker tests wrap their coroutines in waitFor, which
 * runs an event loop so that the resumption can be delivered.
 */
#include "base/MainThread.h"
#include "base/Worker.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace kestrava;

TEST(Worker, RunsOffTheMainThreadAndResumesOnIt)
{
    QThread* workerThread = nullptr;
    const auto result = QCoro::waitFor([&]() -> QCoro::Task<std::pair<int, bool>> {
        const auto work = [&](std::stop_token) {
            workerThread = QThread::currentThread();
            return 42;
        };
        const int value = co_await onWorker({}, work);
        co_return std::pair{value, isMainThread()};
    }());
    EXPECT_EQ(result.first, 42);
    EXPECT_TRUE(result.second);
    EXPECT_NE(workerThread, QCoreApplication::instance()->thread());
}

TEST(Worker, ExceptionsCrossTheAwaitAndMoveOnlyResultsArrive)
{
    const std::string message = QCoro::waitFor([]() -> QCoro::Task<std::string> {
        try {
            const auto work = [](std::stop_token) -> int { throw std::invalid_argument("bad input"); };
            co_await onWorker({}, work);
        } catch (const std::invalid_argument& error) {
            co_return error.what();
        }
        co_return "no exception";
    }());
    EXPECT_EQ(message, "bad input");

    const int value = QCoro::waitFor([]() -> QCoro::Task<int> {
        // A unique_ptr cannot be copied, so the result has to be moved all the way to the await.
        const auto work = [](std::stop_token) { return std::make_unique<int>(7); };
        auto owned = co_await onWorker({}, work);
        co_return *owned;
    }());
    EXPECT_EQ(value, 7);
}

TEST(Worker, TheWorkSeesItsTokenAndAStoppedTokenEndsTheAwaitWithCancelled)
{
    std::stop_source stop;
    std::atomic<bool> started = false;
    std::thread stopper([&] {
        // Waiting for started ensures the stop arrives while the work is running, not before it
        // begins.
        while (!started)
            QThread::msleep(1);
        stop.request_stop();
    });
    const bool cancelled = QCoro::waitFor([&]() -> QCoro::Task<bool> {
        try {
            const auto work = [&](std::stop_token token) {
                started = true;
                // The work returns normally once it sees the stop; Cancelled comes from the await
                // itself.
                while (!token.stop_requested())
                    QThread::msleep(1);
            };
            co_await onWorker(stop.get_token(), work);
        } catch (const Cancelled&) {
            co_return true;
        }
        co_return false;
    }());
    stopper.join();
    EXPECT_TRUE(cancelled);
}

TEST(MainThread, PostedWorkRunsOnTheMainThread)
{
    std::atomic<bool> ranOnMain = false;
    std::thread([&] { postToMainThread([&] { ranOnMain = isMainThread(); }); }).join();
    // The thread is already joined, so the posted call runs here, when the main thread processes
    // its events.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ranOnMain);
    EXPECT_FALSE([] {
        bool result = true;
        std::thread([&] { result = isMainThread(); }).join();
        return result;
    }());
}
