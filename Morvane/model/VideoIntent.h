#pragma once

#include "base/Json.h"

namespace kestrava {

// What the video is for; steers how the AI writes it.
enum class VideoIntent {
    launch,
    // Stored as "short".
    shortVideo,
    tour,
};

template <> struct JsonEnumNames<VideoIntent> {
    static constexpr std::array<std::pair<VideoIntent, std::string_view>, 3> names{
        {{VideoIntent::launch, "launch"}, {VideoIntent::shortVideo, "short"}, {VideoIntent::tour, "tour"}}};
};

} // namespace kestrava
