#pragma once

#include "platform/media/PcmBuffer.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

// One speech source of a mix: a sound file starting at `start` seconds of the film, silent from `end` on.
struct MixLine {
    QString path;
    double start = 0;
    std::optional<double> end;
};

// The music of a mix.
struct MixMusic {
    QString path;
    // Linear gain in the final mix.
    double volume = 0;
    // Lowered while speech plays.
    bool duck = false;
};

// Mixes a film's sound at 44,100 Hz stereo float in 0.05 s chunks: the speech bed (all lines summed) and the
// score bed (the music looped or cut, faded, levelled and lowered under speech).
class AudioMixer {
public:
    static constexpr int rate = 44100;

    AudioMixer() = delete;

    // Frames of a film: ceil(seconds × 44,100); 0 for a length that is not positive or not finite.
    static std::int64_t filmFrames(double seconds);
    // Frame where a line starts: round(max(seconds, 0) × 44,100 + 0.000001), halves away from zero.
    static std::int64_t startFrame(double seconds);
    // The limiter of the final mix: unchanged within ±0.81, softly bent above, always below 0.96.
    static float softLimit(float value);

    // With `aac` false, `speech` receives the speech bed and `score` the music bed without its volume, both as
    // float ".caf" files. With `aac` true, `speech` receives the finished mix (speech plus music at its
    // volume, limited) as 160 kbit/s AAC in an ".m4a" file and no score is written. `lines` are in start
    // order. Files appear only when the whole mix is written. Throws AudioMixError::outOfMemory() for a film
    // without frames, MusicIssue::file() for a source it cannot mix, MediaError, Cancelled.
    static void mix(double duration, const std::vector<MixLine>& lines, const std::optional<MixMusic>& music,
        const std::optional<QString>& speech, const std::optional<QString>& score, bool aac,
        const std::stop_token& token = {});

    // Writes a whole stereo 44,100 Hz buffer: AAC in ".m4a" when `aac`, else float PCM (".caf" or ".wav").
    // Throws MediaError.
    static void write(const PcmBuffer& sound, const QString& path, bool aac);
};

} // namespace kestrava
