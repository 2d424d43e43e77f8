#pragma once

#include "model/MicrophoneTake.h"
#include "model/Scratch.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace kestrava {

class AudioRecorder;

// The microphone of one walkthrough take: an AAC recorder writing a "microphone-….m4a" scratch file, turned
// into a MicrophoneTake at the end. The session starts and stops the recorder. Main thread only.
class MicrophoneRecorder {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 1;
    static constexpr int64_t bitRate = 96000;

    MicrophoneRecorder();
    ~MicrophoneRecorder();
    MicrophoneRecorder(const MicrophoneRecorder&) = delete;
    MicrophoneRecorder& operator=(const MicrophoneRecorder&) = delete;

    // Makes sure the microphone may be used and an input exists. Throws MicrophoneTake::Issue: permission in an
    // isolated session (the microphone is never touched there), missing without an input.
    static QCoro::Task<void> authorize();

    // Creates and prepares the recorder without starting it, replacing an earlier one. Throws
    // MicrophoneTake::Issue (permission in an isolated session, missing when the input cannot be prepared) and
    // MediaError when the file cannot be made.
    void prepare();

    // The prepared or running recorder; null before prepare() and after finish() or discard().
    AudioRecorder* recorder() const { return recorder_.get(); }

    // Take time at which recording started.
    double offset = 0;

    // The take of the recorded file; the recorder and the file pass to it. Throws MicrophoneTake::Issue(invalid)
    // without a prepared recorder or for a file that is not a valid take.
    QCoro::Task<MicrophoneTake> finish();

    // Stops the recorder if there is one and deletes its file.
    void discard();

private:
    std::unique_ptr<AudioRecorder> recorder_;
    std::optional<Scratch::Media> media_;
};

} // namespace kestrava
