#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace kestrava::test {

namespace await_detail {

template <typename T> QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::exception_ptr& error)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> settleVoid(QCoro::Task<void> task, std::exception_ptr& error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return true;
}

} // namespace await_detail

// Runs the event loop until `task` ends and returns its value or rethrows its exception.
// QCoro::waitFor never returns when the task throws after suspending.
template <typename T> T await(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(await_detail::settleVoid(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value = QCoro::waitFor(await_detail::settle(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}

} // namespace kestrava::test
