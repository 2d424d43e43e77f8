#include "base/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace kestrava {

namespace {

std::atomic<int> wakeEnd{-1};

void onSignal(int number)
{
    const int fd = wakeEnd.load();
    if (fd < 0)
        return;
    const auto byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
}

void handle(void (*handler)(int), int flags)
{
    struct sigaction action { };
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM})
        ::sigaction(number, &action, nullptr);
}

} // namespace

StopSignals::StopSignals(std::stop_source stop)
    : stop_(std::move(stop))
{
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char byte = 0;
        while (::read(pipe_[0], &byte, 1) == 1) {
        }
        stop_.request_stop();
    });
    wakeEnd.store(pipe_[1]);
    handle(onSignal, SA_RESETHAND | SA_RESTART);
}

StopSignals::~StopSignals()
{
    handle(SIG_DFL, 0);
    wakeEnd.store(-1);
    notifier_.reset();
    for (const int fd : pipe_)
        if (fd >= 0)
            ::close(fd);
}

} // namespace kestrava
