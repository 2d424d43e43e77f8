#pragma once

#include "base/Cancelled.h"

#include <QCoro/QCoroFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>

namespace kestrava {

// Runs `work(token)` on a worker thread and resumes the awaiting coroutine on its own thread
// with the result. Exceptions thrown by the work are rethrown in the awaiting coroutine;
// a token stopped by then throws Cancelled instead of returning a stale result.
template <typename Work>
auto onWorker(std::stop_token token, Work work, QThreadPool* pool = QThreadPool::globalInstance())
    -> QCoro::Task<std::invoke_result_t<Work&, std::stop_token>>
{
    using Result = std::invoke_result_t<Work&, std::stop_token>;
    struct Outcome {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    // g++ 12 destroys a closure written inside a co_await expression twice: name it first.
    auto job = [outcome, token, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work(token);
                outcome->value = true;
            } else {
                outcome->value.emplace(work(token));
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
    };
    const QFuture<void> done = QtConcurrent::run(pool, std::move(job));
    co_await done;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    throwIfCancelled(token);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*outcome->value);
}

} // namespace kestrava
