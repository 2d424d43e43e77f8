#include "base/TaskHandle.h"

#include "base/Cancelled.h"

#include <QtGlobal>

#include <utility>

namespace kestrava {

void TaskHandle::start(Work work)
{
    cancel();
    source_ = std::stop_source{};
    running_ = std::make_shared<bool>(true);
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

QCoro::Task<void> TaskHandle::run(Work work, std::stop_token token, std::shared_ptr<bool> running)
{
    try {
        co_await work(std::move(token));
    } catch (const Cancelled&) {
    } catch (const std::exception& error) {
        qCritical("Background work failed: %s", error.what());
    }
    *running = false;
}

} // namespace kestrava
