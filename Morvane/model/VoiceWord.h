#pragma once

#include "base/Json.h"

#include <QString>

#include <vector>

namespace kestrava {

// One timed word of a voice clip or a microphone transcript; seconds from the start of its audio.
struct VoiceWord {
    QString text;
    double start = 0;
    double end = 0;

    // Groups the per-character timing of a synthesised line into words: blank characters end a word,
    // characters without both times are skipped.
    static std::vector<VoiceWord> words(
        const std::vector<QString>& characters, const std::vector<double>& starts, const std::vector<double>& ends);

    static VoiceWord fromJson(const JsonReader& in);
    Json toJson() const;
    bool operator==(const VoiceWord&) const = default;
};

} // namespace kestrava
