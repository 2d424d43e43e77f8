#pragma once

#include "base/Json.h"

#include <optional>
#include <vector>

namespace kestrava {

// The stretch of a source movie one scene plays: `start`, `length` and the spans are source seconds,
// `duration` is timeline seconds. When length and duration differ the material is uniformly time-scaled.
struct SourceRange {
    // One kept piece of the source.
    struct Span {
        double start = 0;
        double length = 0;

        static Span fromJson(const JsonReader& in);
        Json toJson() const;
        bool operator==(const Span&) const = default;
    };

    // A half-open interval [lower, upper) of the range's own playback time.
    struct Interval {
        double lower = 0;
        double upper = 0;
    };

    static constexpr double tick = 1.0 / 600;
    static constexpr double maxStart = 86400;
    static constexpr double maxLength = 3600;
    static constexpr std::size_t maxSpans = 4096;

    double start = 0;
    // Seconds of source played; with spans the sum of their lengths.
    double length = 0;
    double duration = 0;
    // The kept pieces, played back to back; absent: one piece from `start` for `length`.
    std::optional<std::vector<Span>> spans;

    bool isValid() const;
    // The continuous pieces played, each without spans, its duration its share of the range's.
    std::vector<SourceRange> pieces() const;
    // The range restricted to sorted, non-overlapping intervals of its playback time; none when nothing
    // usable remains or the result is not valid.
    std::optional<SourceRange> keeping(const std::vector<Interval>& intervals) const;

    static SourceRange fromJson(const JsonReader& in);
    Json toJson() const;
    bool operator==(const SourceRange&) const = default;
};

} // namespace kestrava
