#include "shell/kit/FadeIn.h"

#include "shell/kit/Motion.h"

#include <QGraphicsOpacityEffect>

namespace kestrava {

FadeIn::FadeIn()
{
    animation_.setStartValue(1.0);
    animation_.setEndValue(1.0);
    QObject::connect(&animation_, &QVariantAnimation::valueChanged, &animation_, [this](const QVariant& value) {
        if (auto* fade = widget_ ? qobject_cast<QGraphicsOpacityEffect*>(widget_->graphicsEffect()) : nullptr)
            fade->setOpacity(value.toDouble());
    });
    QObject::connect(&animation_, &QVariantAnimation::finished, &animation_, [this] { clear(); });
}

void FadeIn::start(QWidget& widget, const ThemeMotion& motion, bool animated)
{
    clear();
    auto* fade = new QGraphicsOpacityEffect(&widget);
    fade->setOpacity(0);
    widget.setGraphicsEffect(fade);
    widget_ = &widget;
    Motion::replay(animation_, motion, animated);
}

void FadeIn::clear()
{
    if (widget_)
        widget_->setGraphicsEffect(nullptr);
    widget_.clear();
}

} // namespace kestrava
