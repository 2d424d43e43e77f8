#pragma once

#include <QString>

#include <cstdint>
#include <stop_token>
#include <vector>

namespace kestrava {

// The music of one film: read up to the film's length, looped with a crossfade when it is shorter by more
// than a tenth of a second, faded in and out and levelled to one loudness.
struct MusicBed {
    std::vector<float> left;
    std::vector<float> right;
    // The bed sounds on film frames 0 to count (exclusive).
    std::int64_t count = 0;
    std::int64_t fadeIn = 1;
    std::int64_t fadeOut = 1;
    // Frames of the loop crossfade; 0 when the bed does not loop.
    std::int64_t overlap = 0;
    float level = 1;
    bool duck = false;

    // Reads `path` for a film of `frames` frames. Throws MusicIssue::file() for a file without frames or
    // channels it cannot mix, MediaError when it cannot be read, Cancelled.
    static MusicBed read(const QString& path, std::int64_t frames, bool duck, const std::stop_token& token);
    // The bed from music samples already read: the looping, fade and level decisions.
    static MusicBed from(std::vector<float> left, std::vector<float> right, std::int64_t frames, bool duck);

    // The bed's sample of one channel (0 left, 1 right) at film frame `frame`.
    float sample(int channel, std::int64_t frame) const;
};

} // namespace kestrava
