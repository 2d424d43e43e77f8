#pragma once

#include "shell/Theme.h"

#include <optional>
#include <variant>

namespace kestrava {

// The filled call-to-action button.
struct PrimaryButtonStyle {
    ThemeColour tint = Theme::action;
    double height = 34;
};

// The low-emphasis button on a card.
struct QuietButtonStyle {
    double height = 28;
};

// The square symbol button.
struct IconButtonStyle {
    double size = 26;
    bool active = false;
};

// A button without chrome: its label alone, in `colour` (the text colour when none).
struct PlainButtonStyle {
    std::optional<ThemeColour> colour;
};

using ButtonStyle = std::variant<PrimaryButtonStyle, QuietButtonStyle, IconButtonStyle, PlainButtonStyle>;

} // namespace kestrava
