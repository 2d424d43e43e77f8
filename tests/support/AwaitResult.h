#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace kestrava::test {

namespace detail {

template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(task));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

inline QCoro::Task<Outcome<bool>> captureVoid(QCoro::Task<void> task)
{
    Outcome<bool> outcome;
    try {
        co_await std::move(task);
        outcome.value = true;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace detail

// Waits for `task` in a nested event loop and gives its result, or throws what it threw
// (QCoro::waitFor alone never returns when the task throws).
template <typename T> T awaitResult(QCoro::Task<T> task)
{
    if constexpr (std::is_void_v<T>) {
        const auto outcome = QCoro::waitFor(detail::captureVoid(std::move(task)));
        if (outcome.error)
            std::rethrow_exception(outcome.error);
    } else {
        auto outcome = QCoro::waitFor(detail::capture(std::move(task)));
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        return std::move(*outcome.value);
    }
}

} // namespace kestrava::test
