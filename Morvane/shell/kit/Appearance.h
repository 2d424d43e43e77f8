#pragma once

#include "shell/Theme.h"

namespace kestrava {

// Gives the application the kit's style over Fusion, the theme's palette for `appearance` and the interface font, so no
// picture depends on the desktop's theme. Every widget repaints in the new colours.
void applyAppearance(Appearance appearance);

} // namespace kestrava
