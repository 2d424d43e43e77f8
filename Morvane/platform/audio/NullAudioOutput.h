#pragma once

#include "platform/audio/AudioOutput.h"

#include <mutex>

namespace kestrava {

class Clock;

// An output that hears nothing, for systems without a sound device: its position follows `clock` from start(),
// rendering the sound it passes over so that the players move on. It can stand still (a device that stopped) or
// jump ahead (a device that skipped). Thread-safe.
class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(Clock& clock);

    bool start(Render render) override;
    int64_t playedFrames() override;

    // While standing, the position does not move, whatever the clock does.
    void setStanding(bool standing);
    // Moves the position `seconds` ahead at once.
    void jump(double seconds);

private:
    void catchUp(std::unique_lock<std::mutex>& lock);

    Clock& clock_;
    std::mutex mutex_;
    Render render_;
    bool standing_ = false;
    double since_ = 0; // clock time up to which the position has been moved
    double carried_ = 0; // fraction of a frame not yet played
    int64_t played_ = 0;
};

} // namespace kestrava
