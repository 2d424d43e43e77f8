#pragma once

#include "base/Json.h"

#include <QSizeF>

namespace kestrava {

// How the recorded page fills the output frame.
enum class FrameSizing {
    // Cropped to the output frame's shape; the camera moves over it.
    follow,
    // The whole page inside the frame.
    fit,
};

template <> struct JsonEnumNames<FrameSizing> {
    static constexpr std::array<std::pair<FrameSizing, std::string_view>, 2> names{
        {{FrameSizing::follow, "follow"}, {FrameSizing::fit, "fit"}}};
};

// The fraction of the source's width and height visible in the output frame.
QSizeF aperture(FrameSizing sizing, QSizeF source, QSizeF output);

} // namespace kestrava
