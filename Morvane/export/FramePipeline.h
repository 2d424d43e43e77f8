#pragma once

#include "base/Cancelled.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <thread>

namespace kestrava {

// What the first stage reads for `length` consecutive frames that are drawn together (at least one).
template <typename Input> struct FrameRun {
    Input input;
    std::int64_t length = 1;
};

// Makes `count` frames in three overlapping stages: `source(i)` reads the input of a run of frames from frame i
// on, on the calling thread and in order; `make(i, run)` draws the run's frames on the pool's threads, several
// runs at once, and returns them in order; `take(i, frame)` writes the frames in order on one writer thread. A run
// covers at most `longest` frames. A frame is in flight from the reading of its run until `take` is done with it; a
// new run is read only while the frames in flight leave room for a run of `longest` within `inFlight` and fewer than
// `making` runs are being made (each holds its input until its frames are made, which then wait in the smaller form
// `make` gives), so memory stays flat whatever the stages' speeds. The first failure of any stage stops all of them and
// is rethrown here once every run in flight has finished; a stopped `token` throws Cancelled. Returns only when
// everything is done.
template <typename Source, typename Make, typename Take>
void runFramePipeline(std::int64_t count, int inFlight, std::int64_t longest, int making, QThreadPool& pool,
    Source source, Make make, Take take, const std::stop_token& token)
{
    using Run = std::invoke_result_t<Source&, std::int64_t>;
    using Frames = std::invoke_result_t<Make&, std::int64_t, Run>;
    struct Made {
        std::optional<Frames> frames;
        std::exception_ptr error;
    };
    struct Queued {
        QFuture<Made> made;
        std::int64_t length = 0;
    };

    std::mutex mutex;
    std::condition_variable_any changed;
    std::deque<Queued> queue;
    std::int64_t framesHeld = 0;
    int unmade = 0;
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
        for (std::int64_t written = 0; written < count;) {
            Queued next;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !queue.empty() || halted || produced; });
                if (halted || queue.empty())
                    return;
                next = std::move(queue.front());
                queue.pop_front();
            }
            try {
                Made made = next.made.takeResult();
                if (made.error)
                    std::rethrow_exception(made.error);
                if (static_cast<std::int64_t>(made.frames->size()) != next.length)
                    throw std::logic_error("a run made another number of frames than it covers");
                for (auto& frame : *made.frames) {
                    take(written++, std::move(frame));
                    {
                        std::lock_guard lock(mutex);
                        --framesHeld;
                    }
                    changed.notify_all();
                }
            } catch (...) {
                fail(std::current_exception());
                return;
            }
        }
    });

    for (std::int64_t i = 0; i < count;) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock,
                [&] { return ((framesHeld == 0 || framesHeld + longest <= inFlight) && unmade < making) || halted; });
            if (halted)
                break;
        }
        try {
            Run run = source(i);
            run.length = std::clamp<std::int64_t>(run.length, 1, std::min(longest, count - i));
            const std::int64_t length = run.length;
            auto job = [&, i, run = std::move(run)]() mutable {
                Made made;
                try {
                    // The input goes as soon as its frames are made.
                    const Run input = std::move(run);
                    made.frames.emplace(make(i, input));
                } catch (...) {
                    made.error = std::current_exception();
                }
                {
                    std::lock_guard lock(mutex);
                    --unmade;
                }
                changed.notify_all();
                return made;
            };
            {
                std::lock_guard lock(mutex);
                ++unmade;
            }
            QFuture<Made> future = QtConcurrent::run(&pool, std::move(job));
            std::lock_guard lock(mutex);
            queue.push_back({std::move(future), length});
            framesHeld += length;
            i += length;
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
    for (Queued& left : queue)
        left.made.waitForFinished();
    if (error)
        std::rethrow_exception(error);
    throwIfCancelled(token);
}

} // namespace kestrava
