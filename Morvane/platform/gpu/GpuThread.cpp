#include "platform/gpu/GpuThread.h"

namespace kestrava {

GpuThread::GpuThread(std::function<void()> teardown)
    : m_teardown(std::move(teardown))
    , m_thread([this] { loop(); })
{
}

GpuThread::~GpuThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void GpuThread::post(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void GpuThread::loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
    if (m_teardown)
        m_teardown();
}

} // namespace kestrava
