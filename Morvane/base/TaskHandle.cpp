#include "base/TaskHandle.h"

#include "base/Cancelled.h"
#include "base/Wakeup.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace kestrava {

struct TaskHandle::Run {
    bool running = true;
    std::vector<Wakeup> waiting;
};

void TaskHandle::start(Work work)
{
    cancel();
    std::erase_if(running_, [](const std::shared_ptr<Run>& state) { return !state->running; });
    source_ = std::stop_source{};
    if (closed_)
        source_.request_stop();
    running_.push_back(std::make_shared<Run>());
    run(std::move(work), source_.get_token(), running_.back());
}

bool TaskHandle::isRunning() const
{
    return std::any_of(running_.begin(), running_.end(), [](const std::shared_ptr<Run>& state) { return state->running; });
}

QCoro::Task<void> TaskHandle::finished() const
{
    if (running_.empty() || !running_.back()->running)
        co_return;
    const std::shared_ptr<Run> state = running_.back();
    const Wakeup ended;
    state->waiting.push_back(ended);
    co_await ended;
}

void TaskHandle::cancel()
{
    if (source_.stop_possible())
        source_.request_stop();
    source_ = std::stop_source{std::nostopstate};
}

void TaskHandle::close()
{
    closed_ = true;
    cancel();
}

void TaskHandle::takeOver(TaskHandle& other)
{
    cancel();
    source_ = std::exchange(other.source_, std::stop_source{std::nostopstate});
    running_.insert(running_.end(), other.running_.begin(), other.running_.end());
    other.running_.clear();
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
