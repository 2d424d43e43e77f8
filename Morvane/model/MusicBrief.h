#pragma once

#include "base/Json.h"
#include "model/FilmGoal.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrava {

// Style of the generated music; stored and shown by its raw value.
enum class MusicMood { pulse, keys, lift, ambient, custom };

template <> struct JsonEnumNames<MusicMood> {
    static constexpr std::array<std::pair<MusicMood, std::string_view>, 5> names{{
        {MusicMood::pulse, "Soft pulse"},
        {MusicMood::keys, "Warm piano"},
        {MusicMood::lift, "Bright pop"},
        {MusicMood::ambient, "Ambient"},
        {MusicMood::custom, "Custom"},
    }};
};

// The inputs of a music request.
struct MusicBrief {
    static constexpr qsizetype descriptionLimit = 500;

    MusicMood mood = MusicMood::pulse;
    // The user's own words; used only with `custom`.
    QString description;
    std::optional<FilmGoal> filmGoal;

    // The text prompt for the music service; none when there is no usable style text.
    std::optional<QString> prompt() const;
    // Requested music length in milliseconds for a video of `duration` seconds: 3 to 60 s.
    static std::int64_t length(double duration);

    static MusicBrief fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const MusicBrief&) const = default;
};

} // namespace kestrava
