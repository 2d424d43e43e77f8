#pragma once

#include "platform/audio/AudioEngine.h"
#include "platform/media/PcmBuffer.h"

#include <memory>

namespace kestrava {

// One sound played by the audio engine, as a player of one file: a volume, a position, and a start at once or at
// a device time of the engine. The player keeps its engine alive. Main thread only.
class AudioPlayer {
public:
    // `sound` must be stereo at 44,100 Hz; throws MediaError (badInput) otherwise.
    AudioPlayer(std::shared_ptr<AudioEngine> engine, PcmBuffer sound);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    double duration() const;
    // Seconds of the sound heard so far.
    double currentTime();
    void setCurrentTime(double seconds);
    // The volume asked for last; during a fade, the one it ends on.
    float volume() const;
    void setVolume(float volume);
    // Moves the volume there evenly over `seconds` of played sound.
    void fadeVolume(float volume, double seconds);
    bool isPlaying();
    // The engine's clock, in seconds.
    double deviceCurrentTime();

    // Starts at once; false when the engine's output does not run.
    bool play();
    // Starts when the engine's clock reaches `deviceTime`; false when the output does not run.
    bool play(double deviceTime);
    // Stops; the position stays.
    void stop();

private:
    bool start(std::optional<int64_t> startFrame);

    std::shared_ptr<AudioEngine> engine_;
    std::shared_ptr<AudioEngine::Voice> voice_;
    int64_t startPosition_ = 0;
};

} // namespace kestrava
