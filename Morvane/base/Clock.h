#pragma once

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>

namespace kestrava {

// Monotonic time in seconds and stop-aware sleeping. Timing rules take a Clock so that
// tests can run them on virtual time.
class Clock {
public:
    virtual ~Clock() = default;

    virtual double now() const = 0;

    // Completes after `seconds` (at once when zero or negative); throws Cancelled when the
    // token is stopped before or during the wait. Main thread only.
    virtual QCoro::Task<void> sleep(double seconds, std::stop_token token) = 0;

    // The steady clock of the host, shared by the whole process.
    static Clock& system();
};

class SystemClock final : public Clock {
public:
    double now() const override;
    QCoro::Task<void> sleep(double seconds, std::stop_token token) override;
};

// Time that moves only when the test advances it; sleepers wake in deadline order.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 0)
        : now_(start)
    {
    }

    double now() const override { return now_; }
    QCoro::Task<void> sleep(double seconds, std::stop_token token) override;

    // Moves time forward, waking every sleeper whose deadline is reached, each at its deadline.
    void advance(double seconds);
    std::size_t sleepers() const { return sleepers_->size(); }

private:
    using Sleepers = std::map<std::pair<double, std::uint64_t>, std::function<void()>>;
    double now_;
    std::uint64_t nextId_ = 0;
    // Shared with the sleeps, so that a cancelled sleep ending after the clock went touches nothing of it.
    std::shared_ptr<Sleepers> sleepers_ = std::make_shared<Sleepers>();
};

} // namespace kestrava
