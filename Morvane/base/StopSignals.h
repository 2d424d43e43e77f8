#pragma once

#include <QSocketNotifier>

#include <memory>
#include <stop_token>

namespace kestrava {

// Turns SIGINT and SIGTERM into a stop request seen on the main thread, so that a run ends cleanly. Only the
// first signal is caught: a second one ends the process at once. One instance at a time; main thread only.
class StopSignals {
public:
    explicit StopSignals(std::stop_source stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    std::stop_source stop_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace kestrava
