#pragma once

#include "platform/audio/AudioOutput.h"

#include <atomic>
#include <memory>

class QThread;

namespace kestrava {

// The system's default sound device through QAudioSink, fed on a thread of its own every few milliseconds. Its
// position is the sound written to the device less what the device still holds.
class SinkAudioOutput final : public AudioOutput {
public:
    // Whether the system has a default sound output.
    static bool available();

    SinkAudioOutput();
    ~SinkAudioOutput() override;
    SinkAudioOutput(const SinkAudioOutput&) = delete;
    SinkAudioOutput& operator=(const SinkAudioOutput&) = delete;

    bool start(Render render) override;
    int64_t playedFrames() override;

private:
    class Feeder;

    std::unique_ptr<QThread> thread_;
    Feeder* feeder_ = nullptr; // lives on thread_
    std::atomic<int64_t> played_{0};
};

} // namespace kestrava
