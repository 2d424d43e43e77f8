#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace kestrava::test {

// Runs the event loop until `reached` holds; false when it still fails after `milliseconds`. For waiting on work
// that runs at its own pace on other threads; the limit only guards against a hang.
inline bool eventually(const std::function<bool()>& reached, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!reached()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace kestrava::test
