#pragma once

#include "fakes/FakeHttpServer.h"

#include <mutex>
#include <vector>

namespace kestrava::test {

// The answers a fake gives in turn: queued ones first, then the last one again. Any thread.
class ScriptedReplies {
public:
    explicit ScriptedReplies(FakeResponse first)
        : last_(std::move(first))
    {
    }

    void push(FakeResponse response)
    {
        const std::lock_guard lock(mutex_);
        queued_.push_back(std::move(response));
    }

    FakeResponse next()
    {
        const std::lock_guard lock(mutex_);
        if (!queued_.empty()) {
            last_ = std::move(queued_.front());
            queued_.erase(queued_.begin());
        }
        return last_;
    }

private:
    std::mutex mutex_;
    std::vector<FakeResponse> queued_;
    FakeResponse last_;
};

} // namespace kestrava::test
