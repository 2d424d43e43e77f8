#pragma once

#include <cstdint>

namespace kestrava {

// A rational media time: value / scale seconds. Pictures use scale 600, sound 44,100.
struct MediaTime {
    static constexpr int32_t pictureScale = 600;
    static constexpr int32_t soundScale = 44100;

    int64_t value = 0;
    int32_t scale = pictureScale;

    // Rounds to the nearest tick, halves away from zero.
    static MediaTime fromSeconds(double seconds, int32_t scale);
    double seconds() const { return static_cast<double>(value) / scale; }

    friend bool operator==(const MediaTime&, const MediaTime&) = default;
};

// A stretch of media time, both ends in one time scale.
struct MediaTimeRange {
    MediaTime start;
    MediaTime duration;

    MediaTime end() const { return {start.value + duration.value, start.scale}; }

    friend bool operator==(const MediaTimeRange&, const MediaTimeRange&) = default;
};

} // namespace kestrava
