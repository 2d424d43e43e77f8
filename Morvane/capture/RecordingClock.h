#pragma once

#include "base/Clock.h"

#include <optional>

namespace kestrava {

// The time base of one take: stands still while paused (page loads stay out of the movie)
// and goes on from where it stopped when resumed. Created paused at 0. Main thread only.
class RecordingClock {
public:
    explicit RecordingClock(const Clock& host = Clock::system())
        : host_(host)
    {
    }

    double now() const;
    // Time counted before the last pause.
    double accumulated() const { return accumulated_; }
    bool isPaused() const { return !resumedAt_.has_value(); }

    void resume();
    void pause();

private:
    const Clock& host_;
    double accumulated_ = 0;
    std::optional<double> resumedAt_;
};

} // namespace kestrava
