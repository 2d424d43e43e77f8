#pragma once

#include "base/Json.h"

namespace kestrava {

// Look of the captions.
enum class CaptionStyle { ink, paper, signal };

template <> struct JsonEnumNames<CaptionStyle> {
    static constexpr std::array<std::pair<CaptionStyle, std::string_view>, 3> names{
        {{CaptionStyle::ink, "ink"}, {CaptionStyle::paper, "paper"}, {CaptionStyle::signal, "signal"}}};
};

} // namespace kestrava
