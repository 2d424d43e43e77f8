#pragma once

#include "base/Json.h"

namespace kestrava {

// The kind of video a camera template suits.
enum class FilmGoal { hype, cinematic, founder, showcase, walkthrough };

template <> struct JsonEnumNames<FilmGoal> {
    static constexpr std::array<std::pair<FilmGoal, std::string_view>, 5> names{{
        {FilmGoal::hype, "hype"},
        {FilmGoal::cinematic, "cinematic"},
        {FilmGoal::founder, "founder"},
        {FilmGoal::showcase, "showcase"},
        {FilmGoal::walkthrough, "walkthrough"},
    }};
};

} // namespace kestrava
