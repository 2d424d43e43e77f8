#pragma once

#include "base/Json.h"

namespace kestrava {

// Browser chrome drawn around the page.
enum class BrowserFrame { none, light, dark };

template <> struct JsonEnumNames<BrowserFrame> {
    static constexpr std::array<std::pair<BrowserFrame, std::string_view>, 3> names{
        {{BrowserFrame::none, "none"}, {BrowserFrame::light, "light"}, {BrowserFrame::dark, "dark"}}};
};

} // namespace kestrava
