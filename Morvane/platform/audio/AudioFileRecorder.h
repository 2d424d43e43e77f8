#pragma once

#include "platform/media/PcmBuffer.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace kestrava {

class AudioFileWriter;

// Encodes sound as it arrives into an AAC ".m4a" file on a thread of its own and meters it. The file is written
// in place in fragments of about a second, so a crash keeps the sound up to the last fragment; a recorder
// dropped before finish() removes it. write() and the meter may be used from any thread, finish() from the
// thread that made the recorder.
class AudioFileRecorder {
public:
    // Throws MediaError when the file cannot be made.
    AudioFileRecorder(const QString& destination, int sampleRate, int channels, int64_t bitRate);
    ~AudioFileRecorder();
    AudioFileRecorder(const AudioFileRecorder&) = delete;
    AudioFileRecorder& operator=(const AudioFileRecorder&) = delete;

    // Interleaved float samples at the recorder's rate and channel count; ignored after finish().
    void write(std::vector<float> samples);
    // Waits for the queued sound and closes the file. Throws MediaError, also for an encoding error met earlier.
    void finish();

    // Seconds of the latest sound that the meter averages.
    static constexpr double meterWindow = 0.1;

    // Root-mean-square power of the latest sound of `channel` in decibels of full scale; -160 before any sound.
    double averagePower(int channel = 0) const;
    // Seconds of sound received.
    double duration() const;

private:
    void encodeLoop();
    void meter(const std::vector<float>& samples);

    const int sampleRate_;
    const int channels_;
    std::unique_ptr<AudioFileWriter> writer_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::vector<float>> queue_;
    bool closing_ = false;
    bool finished_ = false;
    std::exception_ptr error_;
    std::vector<float> recent_;
    std::vector<double> power_;
    std::atomic<int64_t> frames_{0};
    std::thread thread_;
};

} // namespace kestrava
