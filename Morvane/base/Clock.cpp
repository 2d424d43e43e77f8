/*
 * Lets coroutines sleep on real or virtual time. Both sleeps share one pattern: a Wakeup goes to
 * whatever ends the wait, a timer or an entry in the sleepers' map, and also to a stop callback.
 * The coroutine awaits it and then checks the token again, which tells a reached deadline from a
 * cancellation.
 */
#include "base/Clock.h"

#include "base/Cancelled.h"
#include "base/MainThread.h"
#include "base/Wakeup.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cmath>

namespace kestrava {

namespace {

// Wakes the sleeper on the main thread when the token is stopped, from whichever thread stops it.
std::stop_callback<std::function<void()>> wakeOnStop(const std::stop_token& token, const Wakeup& wakeup)
{
    return std::stop_callback<std::function<void()>>(
        token, [wakeup] { postToMainThread([wakeup] { wakeup.wake(); }); });
}

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

QCoro::Task<void> SystemClock::sleep(double seconds, std::stop_token token)
{
    throwIfCancelled(token);
    if (seconds <= 0)
        co_return;
    const Wakeup wakeup;
    // Rounded up so that the delay is not shorter than asked: 0.0004 s gives 1 ms, where
    // truncation would give 0.
    const auto delay = std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
    QTimer::singleShot(delay, Qt::PreciseTimer, QCoreApplication::instance(), [wakeup] { wakeup.wake(); });
    const auto onStop = wakeOnStop(token, wakeup);
    co_await wakeup;
    throwIfCancelled(token);
}

QCoro::Task<void> VirtualClock::sleep(double seconds, std::stop_token token)
{
    throwIfCancelled(token);
    if (seconds <= 0)
        co_return;
    const Wakeup wakeup;
    // The id keeps sleepers with equal deadlines apart and orders them by when they began.
    const auto key = std::pair{now_ + seconds, nextId_++};
    sleepers_->emplace(key, [wakeup] { wakeup.wake(); });
    // Unregisters when the sleep ends in any way, the coroutine's destruction included.
    struct Registration {
        std::weak_ptr<Sleepers> sleepers;
        std::pair<double, std::uint64_t> key;
        ~Registration()
        {
            // After a wake by advance() the entry is already extracted, so this erases nothing.
            if (const auto alive = sleepers.lock())
                alive->erase(key);
        }
    } const registration{sleepers_, key};
    const auto onStop = wakeOnStop(token, wakeup);
    co_await wakeup;
    throwIfCancelled(token);
}

void VirtualClock::advance(double seconds)
{
    const double target = now_ + seconds;
    // Looking up begin() anew each turn lets a wake add or remove sleepers. From time 0 with
    // deadlines 1 and 3, advance(2) wakes the first at 1 and ends at 2.
    while (!sleepers_->empty() && sleepers_->begin()->first.first <= target) {
        auto node = sleepers_->extract(sleepers_->begin());
        now_ = std::max(now_, node.key().first);
        node.mapped()();
    }
    now_ = std::max(now_, target);
}

} // namespace kestrava
