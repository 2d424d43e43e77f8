#pragma once

#include "shell/Theme.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace kestrava {

// Fades one widget in through an opacity effect that goes again when the fade ends, so nothing is left on the
// widget once it shows. A new start takes the effect off the widget of the one before.
class FadeIn {
public:
    FadeIn();
    FadeIn(const FadeIn&) = delete;
    FadeIn& operator=(const FadeIn&) = delete;

    // Fades `widget` in from clear along `motion`; at once while motion is reduced or when not `animated`.
    void start(QWidget& widget, const ThemeMotion& motion, bool animated = true);
    bool running() const { return animation_.state() == QAbstractAnimation::Running; }
    // How far the running fade has come, 0 … 1; 1 while none runs.
    double progress() const { return running() ? animation_.currentValue().toDouble() : 1.0; }
    // Each step of a fade, for a view that paints along with it.
    const QVariantAnimation& animation() const { return animation_; }

private:
    void clear();

    QVariantAnimation animation_;
    QPointer<QWidget> widget_;
};

} // namespace kestrava
