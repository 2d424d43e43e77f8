#pragma once

#include "shell/Theme.h"

#include <QMetaObject>

#include <functional>

class QObject;
class QVariantAnimation;

namespace kestrava {

// Whether the interface animates: off while the desktop asks for reduced motion.
struct Motion {
    static bool reduced();
    static void setReduced(bool reduced);
    // Calls `changed` with the new setting each time it changes, for as long as `context` lives.
    static QMetaObject::Connection onChange(const QObject* context, std::function<void(bool reduced)> changed);
    // Moves `animation` from where it stands to `target` along one of the theme's curves; at once while motion
    // is reduced or when not `animated`.
    static void animate(QVariantAnimation& animation, double target, const ThemeMotion& motion, bool animated = true);
    // Runs `animation` afresh from 0 to 1 along one of the theme's curves; at once while motion is reduced or when
    // not `animated`.
    static void replay(QVariantAnimation& animation, const ThemeMotion& motion, bool animated = true);
};

} // namespace kestrava
