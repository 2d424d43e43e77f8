#include "shell/kit/Motion.h"

#include <QObject>
#include <QVariantAnimation>

namespace kestrava {

namespace {

bool reducedMotion = false;

class MotionChange final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed(bool reduced);
};

MotionChange& motionChange()
{
    static MotionChange change;
    return change;
}

} // namespace

bool Motion::reduced()
{
    return reducedMotion;
}

void Motion::setReduced(bool reduced)
{
    if (reducedMotion == reduced)
        return;
    reducedMotion = reduced;
    Q_EMIT motionChange().changed(reduced);
}

QMetaObject::Connection Motion::onChange(const QObject* context, std::function<void(bool reduced)> changed)
{
    return QObject::connect(&motionChange(), &MotionChange::changed, context, std::move(changed));
}

void Motion::animate(QVariantAnimation& animation, double target, const ThemeMotion& motion, bool animated)
{
    const double from = animation.currentValue().toDouble();
    animation.stop();
    animation.setStartValue(from);
    animation.setEndValue(target);
    animation.setEasingCurve(motion.curve());
    animation.setDuration(reducedMotion || !animated || from == target ? 0 : motion.milliseconds);
    animation.start();
}

void Motion::replay(QVariantAnimation& animation, const ThemeMotion& motion, bool animated)
{
    animation.stop();
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setEasingCurve(motion.curve());
    animation.setDuration(reducedMotion || !animated ? 0 : motion.milliseconds);
    animation.start();
}

} // namespace kestrava

#include "Motion.moc"
