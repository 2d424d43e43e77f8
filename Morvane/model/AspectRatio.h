#pragma once

#include "base/Json.h"

namespace kestrava {

// Output shape of the video; stored as its ratio text.
enum class AspectRatio { landscape, portrait, square };

template <> struct JsonEnumNames<AspectRatio> {
    static constexpr std::array<std::pair<AspectRatio, std::string_view>, 3> names{
        {{AspectRatio::landscape, "16:9"}, {AspectRatio::portrait, "9:16"}, {AspectRatio::square, "1:1"}}};
};

} // namespace kestrava
