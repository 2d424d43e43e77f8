#pragma once

#include "shell/Theme.h"

class QVariantAnimation;

namespace kestrava {

// Whether the interface animates: off while the desktop asks for reduced motion.
struct Motion {
    static bool reduced();
    static void setReduced(bool reduced);
    // Moves `animation` from where it stands to `target` along one of the theme's curves, or at once while
    // motion is reduced.
    static void animate(QVariantAnimation& animation, double target, const ThemeMotion& motion);
};

} // namespace kestrava
