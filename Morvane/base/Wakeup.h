#pragma once

#include <coroutine>
#include <memory>

namespace kestrava {

// A one-shot resume point for a suspended coroutine, used on the main thread only.
// Waking before the coroutine suspends makes the await complete at once.
class Wakeup {
public:
    Wakeup() : state_(std::make_shared<State>()) {}

    void wake() const
    {
        if (state_->woken)
            return;
        state_->woken = true;
        if (auto handle = std::exchange(state_->handle, {}))
            handle.resume();
    }

    bool woken() const { return state_->woken; }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->woken; }
            void await_suspend(std::coroutine_handle<> handle) noexcept { state->handle = handle; }
            void await_resume() const noexcept {}
        };
        return Awaiter{state_};
    }

private:
    struct State {
        bool woken = false;
        std::coroutine_handle<> handle;
    };
    std::shared_ptr<State> state_;
};

} // namespace kestrava
