#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kestrava {

// The loudness of speech in 5 ms windows, for finding quiet cut points and trimming pauses.
// Positions are sample frames.
struct SpeechEnvelope {
    using Range = std::pair<std::int64_t, std::int64_t>; // half-open

    std::vector<float> levels; // RMS of each window
    std::int64_t hop = 0; // samples per window
    double rate = 0;
    float threshold = 0; // a window at or below it is quiet

    SpeechEnvelope(std::span<const float> samples, double rate);

    // The start of the quietest window near `time`, favouring the nearest ones.
    std::int64_t boundary(double time, double radius) const;

    // The parts of [range) to keep: the speech with `head` and `tail` seconds around it, and
    // every pause longer than 0.4 s inside it shortened to 0.24 s.
    std::vector<Range> kept(Range range, double head, double tail) const;
};

} // namespace kestrava
