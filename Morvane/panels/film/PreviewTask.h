#pragma once

#include "base/TaskHandle.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace kestrava {

// The one piece of preview work of a view, tied to a key: asking with the key of the work started last keeps it,
// another key cancels it and starts anew, so scrolling or hovering never piles up renders. The work is handed its
// stop token and a test of whether it is still the current run; it writes what it made only while it is. Main thread
// only.
template <class Key> class PreviewTask {
public:
    using Current = std::function<bool()>;
    using Work = std::function<QCoro::Task<void>(std::stop_token, Current)>;

    // Starts `work` for `key` unless the work started last has an equal key; true when it started.
    bool request(const Key& key, Work work)
    {
        if (key_ == key)
            return false;
        key_ = key;
        const int run = ++*generation_;
        Current current = [generation = std::weak_ptr<int>(generation_), run] {
            const std::shared_ptr<int> now = generation.lock();
            return now && *now == run;
        };
        handle_.start([work = std::move(work), current = std::move(current)](
                          std::stop_token token) { return work(std::move(token), current); });
        return true;
    }
    // Cancels the work and forgets its key, so the next request starts again.
    void reset()
    {
        ++*generation_;
        key_.reset();
        handle_.cancel();
    }

    const std::optional<Key>& key() const { return key_; }
    // Runs started so far.
    int generation() const { return *generation_; }
    bool isRunning() const { return handle_.isRunning(); }
    QCoro::Task<void> finished() const { return handle_.finished(); }

private:
    std::optional<Key> key_;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
    TaskHandle handle_;
};

} // namespace kestrava
