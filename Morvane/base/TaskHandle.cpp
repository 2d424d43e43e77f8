#include "base/TaskHandle.h"

#include "base/Cancelled.h"
#include "base/Wakeup.h"

#include <QtGlobal>

#include <utility>

namespace kestrava {

struct TaskHandle::Run {
    bool running = true;
    std::vector<Wakeup> waiting;
};

void TaskHandle::start(Work work)
{
    cancel();
    source_ = std::stop_source{};
    running_ = std::make_shared<Run>();
    run(std::move(work), source_.get_token(), running_);
}

void TaskHandle::cancel()
{
    if (source_.stop_possible())
        source_.request_stop();
    source_ = std::stop_source{std::nostopstate};
}

void TaskHandle::takeOver(TaskHandle& other)
{
    cancel();
    source_ = std::exchange(other.source_, std::stop_source{std::nostopstate});
    running_ = std::exchange(other.running_, nullptr);
}

bool TaskHandle::isRunning() const
{
    return running_ && running_->running;
}

QCoro::Task<void> TaskHandle::finished() const
{
    const std::shared_ptr<Run> state = running_;
    if (!state || !state->running)
        co_return;
    const Wakeup ended;
    state->waiting.push_back(ended);
    co_await ended;
}

QCoro::Task<void> TaskHandle::run(Work work, std::stop_token token, std::shared_ptr<Run> state)
{
    try {
        co_await work(std::move(token));
    } catch (const Cancelled&) {
    } catch (const std::exception& error) {
        qCritical("Background work failed: %s", error.what());
    }
    state->running = false;
    for (const Wakeup& waiter : std::exchange(state->waiting, {}))
        waiter.wake();
}

} // namespace kestrava
