/*
 * Queues work for the thread the application object lives in and tests for that thread; without an
 * application object the work is dropped and the test is false.
 */
#include "base/MainThread.h"

#include <QCoreApplication>
#include <QThread>

namespace kestrava {

void postToMainThread(std::function<void()> work)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

bool isMainThread()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace kestrava
