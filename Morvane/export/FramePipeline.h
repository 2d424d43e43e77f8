#pragma once

#include "base/Cancelled.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>

namespace kestrava {

// Makes `count` frames in three overlapping stages: `source(i)` reads frame i's input on the calling thread,
// in order; `make(i, input)` draws it on the pool's threads, several frames at once; `take(i, frame)` writes
// the frames in order on one writer thread. At most `inFlight` frames are being made or waiting to be written,
// so memory stays flat. The first failure of any stage stops all of them and is rethrown here once every frame
// in flight has finished; a stopped `token` throws Cancelled. Returns only when everything is done.
template <typename Source, typename Make, typename Take>
void runFramePipeline(std::int64_t count, int inFlight, QThreadPool& pool, Source source, Make make, Take take,
    const std::stop_token& token)
{
    using Input = std::invoke_result_t<Source&, std::int64_t>;
    using Frame = std::invoke_result_t<Make&, std::int64_t, Input>;
    struct Made {
        std::optional<Frame> frame;
        std::exception_ptr error;
    };

    std::mutex mutex;
    std::condition_variable_any changed;
    std::deque<QFuture<Made>> queue;
    bool halted = false;
    bool produced = false;
    std::exception_ptr error;
    const auto fail = [&](std::exception_ptr failure) {
        std::lock_guard lock(mutex);
        if (!error)
            error = std::move(failure);
        halted = true;
        changed.notify_all();
    };
    std::stop_callback onStop(token, [&] {
        std::lock_guard lock(mutex);
        halted = true;
        changed.notify_all();
    });

    std::thread writer([&] {
        for (std::int64_t i = 0; i < count; ++i) {
            QFuture<Made> next;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !queue.empty() || halted || produced; });
                if (halted || queue.empty())
                    return;
                next = queue.front();
                queue.pop_front();
            }
            changed.notify_all();
            try {
                Made made = next.result();
                if (made.error)
                    std::rethrow_exception(made.error);
                take(i, std::move(*made.frame));
            } catch (...) {
                fail(std::current_exception());
                return;
            }
        }
    });

    for (std::int64_t i = 0; i < count; ++i) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return static_cast<int>(queue.size()) < inFlight || halted; });
            if (halted)
                break;
        }
        try {
            auto job = [&make, i, input = source(i)]() mutable {
                Made made;
                try {
                    made.frame.emplace(make(i, std::move(input)));
                } catch (...) {
                    made.error = std::current_exception();
                }
                return made;
            };
            QFuture<Made> future = QtConcurrent::run(&pool, std::move(job));
            std::lock_guard lock(mutex);
            queue.push_back(std::move(future));
        } catch (...) {
            fail(std::current_exception());
            break;
        }
        changed.notify_all();
    }
    {
        std::lock_guard lock(mutex);
        produced = true;
    }
    changed.notify_all();
    writer.join();
    for (QFuture<Made>& left : queue)
        left.waitForFinished();
    if (error)
        std::rethrow_exception(error);
    throwIfCancelled(token);
}

} // namespace kestrava
