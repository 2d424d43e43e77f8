#pragma once

#include "model/MusicTrack.h"
#include "model/Recording.h"
#include "model/Scratch.h"
#include "speech/VoiceTiming.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

struct AudioPreview;

// Everything that sounds in one film: the placed voice lines, or the microphone take of a recording that
// narrates it, and the background music.
struct AudioProgram {
    using Preview = AudioPreview;

    // Seconds; the film's length.
    double duration = 0;
    std::vector<VoiceCue> cues;
    // The take whose microphone narrates instead of the voice lines.
    std::optional<Recording> mic;
    std::optional<MusicTrack> music;

    bool hasAudio() const { return !cues.empty() || mic || music; }

    // Renders the speech bed and the music bed (without its volume) to two scratch files. A failed or
    // cancelled preview leaves no file. Throws AudioMixError, MusicIssue, MediaError, Cancelled.
    Preview preview(const std::stop_token& token = {}) const;
    // preview() on a worker thread.
    QCoro::Task<Preview> previewing(std::stop_token token = {}) const;

    // Writes the finished sound track (AAC, 44,100 Hz stereo, 160 kbit/s, limited) to `destination`; false,
    // with nothing written, when nothing sounds: no lines, microphone or music, or a microphone take without
    // sound and no music. Throws like preview().
    bool exportTo(const QString& destination, const std::stop_token& token = {}) const;
    // exportTo() on a worker thread.
    QCoro::Task<bool> exporting(QString destination, std::stop_token token = {}) const;

    // Every field; media compared by file.
    bool operator==(const AudioProgram&) const = default;

private:
    void render(const std::optional<QString>& speech, const std::optional<QString>& score, bool aac,
        const std::stop_token& token) const;
};

// The two beds the editor plays beside the movie, each owned by its scratch file.
struct AudioPreview {
    AudioProgram program;
    std::optional<Scratch::Media> speech;
    std::optional<Scratch::Media> score;
    // Interleaved 32-bit float, 2 channels, 44,100 Hz, in ".caf" files; absent without speech or music.
    std::optional<QString> speechURL;
    std::optional<QString> scoreURL;
};

} // namespace kestrava
