#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>

namespace kestrava {

// One thread that runs handed-over jobs in order. The first job sets up whatever the thread
// owns (a GL context); the last one, run by the destructor, tears it down.
class GpuThread {
public:
    explicit GpuThread(std::function<void()> teardown);
    ~GpuThread();

    GpuThread(const GpuThread&) = delete;
    GpuThread& operator=(const GpuThread&) = delete;

    // Runs `work` on the thread and waits for its result; its exception is rethrown here.
    template <typename Work> auto call(Work work) -> std::invoke_result_t<Work&>
    {
        std::packaged_task<std::invoke_result_t<Work&>()> task(std::move(work));
        auto result = task.get_future();
        post([&task] { task(); });
        return result.get();
    }

    // Queues `work` without waiting.
    void post(std::function<void()> work);

private:
    void loop();

    std::function<void()> m_teardown;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace kestrava
