/*
 * Pins down how coroutines sleep on a Clock and how they wake. The VirtualClock tests move time by
 * hand with advance, so deadlines are reached without waiting; the SystemClock test really sleeps.
 * A sleep ends when its deadline passes, or when its stop token fires and Cancelled is thrown from
 * it. The two helper coroutines run up to their sleep as soon as they are called, then record the
 * wake-up time or the outcome.
 */
#include "base/Clock.h"

#include "base/Cancelled.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kestrava;

namespace {

QCoro::Task<void> sleepThenRecord(Clock& clock, double seconds, std::stop_token token, std::vector<double>& log)
{
    co_await clock.sleep(seconds, token);
    log.push_back(clock.now());
}

QCoro::Task<void> sleepCatching(Clock& clock, double seconds, std::stop_token token, std::string& outcome)
{
    try {
        co_await clock.sleep(seconds, token);
        outcome = "woke";
    } catch (const Cancelled&) {
        outcome = "cancelled";
    }
}

} // namespace

TEST(VirtualClock, WakesSleepersInDeadlineOrderAtTheirDeadlines)
{
    VirtualClock clock(10);
    std::stop_source stop;
    std::vector<double> log;
    auto late = sleepThenRecord(clock, 2.0, stop.get_token(), log);
    auto early = sleepThenRecord(clock, 0.5, stop.get_token(), log);
    EXPECT_EQ(clock.sleepers(), 2u);

    // The clock starts at 10, so the deadlines are 12.0 and 10.5; at 10.4 neither has passed.
    clock.advance(0.4);
    EXPECT_TRUE(log.empty());
    clock.advance(5);
    // One advance to 15.4 passes both deadlines, yet each sleeper reads its own deadline from
    // now(), not the end of the jump.
    EXPECT_EQ(log, (std::vector<double>{10.5, 12.0}));
    EXPECT_DOUBLE_EQ(clock.now(), 15.4);
    EXPECT_EQ(clock.sleepers(), 0u);
}

TEST(VirtualClock, ASleeperThatSleepsAgainWakesWithinTheSameAdvance)
{
    VirtualClock clock;
    std::vector<double> log;
    // The references are parameters because those are kept in the coroutine frame; captures would
    // die with this temporary lambda.
    auto ticker = [](Clock& clock, std::vector<double>& log) -> QCoro::Task<void> {
        for (int i = 0; i < 3; ++i) {
            co_await clock.sleep(0.6, {});
            log.push_back(clock.now());
        }
    }(clock, log);
    // Wake-ups fall at 0.6, 1.2 and 1.8, all before 2.0.
    clock.advance(2.0);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NEAR(log[2], 1.8, 1e-12);
}

TEST(VirtualClock, CancellationDuringASleepThrowsCancelledOnTheEventLoop)
{
    VirtualClock clock;
    std::stop_source stop;
    std::string outcome;
    auto task = sleepCatching(clock, 3, stop.get_token(), outcome);

    stop.request_stop();
    EXPECT_EQ(outcome, "") << "the sleeper resumes from the event loop, not inside request_stop";
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome, "cancelled");
    EXPECT_EQ(clock.sleepers(), 0u);
}

TEST(VirtualClock, ASleepCancelledAfterItsClockWentEndsWithoutIt)
{
    auto clock = std::make_unique<VirtualClock>();
    std::stop_source stop;
    std::string outcome;
    auto task = sleepCatching(*clock, 3, stop.get_token(), outcome);
    // The sleeper is still suspended when its clock is destroyed, so cancelling must not touch the
    // clock.
    clock.reset();

    stop.request_stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome, "cancelled");
}

TEST(VirtualClock, AStoppedTokenFailsAtOnceAndZeroSleepsDoNotWait)
{
    VirtualClock clock;
    std::stop_source stop;
    std::string outcome;
    auto zero = sleepCatching(clock, 0, stop.get_token(), outcome);
    EXPECT_EQ(outcome, "woke");
    stop.request_stop();
    auto stopped = sleepCatching(clock, 1, stop.get_token(), outcome);
    EXPECT_EQ(outcome, "cancelled");
}

TEST(SystemClock, SleepsForRealAndCanBeCancelledFromAnotherThread)
{
    Clock& clock = Clock::system();
    const double start = clock.now();
    QCoro::waitFor(clock.sleep(0.05, {}));
    EXPECT_GE(clock.now() - start, 0.05);

    std::stop_source stop;
    std::string outcome;
    auto task = sleepCatching(clock, 60, stop.get_token(), outcome);
    std::thread([&stop] { stop.request_stop(); }).join();
    QCoro::waitFor(std::move(task));
    EXPECT_EQ(outcome, "cancelled");
}
