#pragma once

#include <cstdint>
#include <functional>

namespace kestrava {

// Where the audio engine's sound goes: it asks the engine for interleaved float stereo at 44,100 Hz and says how
// much of it has been heard.
class AudioOutput {
public:
    // Fills `frames` frames at `samples`; called on the output's own thread, or on the thread that reads the
    // output's position.
    using Render = std::function<void(float* samples, int64_t frames)>;

    virtual ~AudioOutput() = default;

    // Starts pulling sound; false when the output cannot start.
    virtual bool start(Render render) = 0;
    // Frames heard since start(); never goes back.
    virtual int64_t playedFrames() = 0;
};

} // namespace kestrava
