#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/media/PcmBuffer.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kestrava {

class Clock;

// Plays any number of sounds (interleaved float stereo at 44,100 Hz) to one output, each at its own volume, and
// is the clock of playback: its time is the sound the output has played, not a timer. Sounds start at once or at
// a device time, so several start on the same sample. Main thread, except for the output's rendering.
class AudioEngine {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 2;

    // One sound in the engine; see AudioPlayer.
    struct Voice {
        std::shared_ptr<const PcmBuffer> sound;
        float volume = 1;
        // A fade moves `volume` by `fadeStep` a frame for `fadeFrames` more frames, then sets `fadeTarget`.
        float fadeTarget = 1;
        float fadeStep = 0;
        int64_t fadeFrames = 0;
        int64_t position = 0; // next frame of the sound to render
        std::optional<int64_t> startFrame; // rendering starts at this engine frame
        bool playing = false;
    };

    // Plays to `output`, started at once; `running()` says whether it started.
    explicit AudioEngine(std::unique_ptr<AudioOutput> output);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The system's default sound output, or a null output on `clock` when the system has none.
    static std::shared_ptr<AudioEngine> forDefaultOutput(Clock& clock);

    bool running() const { return running_; }
    // Seconds of sound played since the engine started.
    double deviceCurrentTime();
    // Frames rendered but not yet heard.
    int64_t pendingFrames();

    void attach(std::shared_ptr<Voice> voice);
    void detach(const std::shared_ptr<Voice>& voice);
    // Guards every Voice attached to the engine.
    std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

private:
    void render(float* samples, int64_t frames);

    std::unique_ptr<AudioOutput> output_;
    bool running_ = false;
    std::mutex mutex_;
    std::vector<std::shared_ptr<Voice>> voices_;
    int64_t rendered_ = 0;
};

} // namespace kestrava
