#pragma once

#include "platform/audio/SampleBytes.h"

#include <QString>

#include <memory>

class QAudioSource;
class QIODevice;

namespace kestrava {

class AudioFileRecorder;

// Records the default sound input into an AAC ".m4a" file written as it goes (see AudioFileRecorder), with a
// level meter. Main thread only.
class AudioRecorder {
public:
    struct Settings {
        int sampleRate = 44100;
        int channels = 1;
        int64_t bitRate = 96000;
    };

    // Whether the system has a default sound input.
    static bool hasDefaultInput();

    // Throws MediaError when the file cannot be made.
    AudioRecorder(const QString& destination, Settings settings);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // Opens the default input; false when there is none or it cannot deliver the format.
    bool prepare();
    // Starts taking sound; false when the input does not start.
    bool record();
    // Stops taking sound and closes the file; false when the file could not be completed.
    bool stop();
    // True from record() until stop(), or until the input stopped by itself.
    bool isRecording() const;
    // Decibels of full scale of the latest sound of `channel`; -160 before any sound.
    double averagePower(int channel = 0) const;

private:
    void readAvailable();

    Settings settings_;
    std::unique_ptr<AudioFileRecorder> file_;
    SampleBytes bytes_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* input_ = nullptr;
    bool stopped_ = false;
    bool complete_ = false;
};

} // namespace kestrava
