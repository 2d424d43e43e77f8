/*
 * Paints an on/off capsule whose colour and knob position both follow one animated value, knob_,
 * from 0 (off) to 1 (on). A click reaches the animation through toggled; sync silences that signal
 * and so starts the same animation itself.
 */
#include "shell/kit/Switch.h"

#include "shell/Theme.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Shadows.h"

#include <QPainter>
#include <QSignalBlocker>

namespace kestrava {

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Both ends are set to 0 so that a paint before any animation reads the off position.
    knob_.setStartValue(0.0);
    knob_.setEndValue(0.0);
    connect(&knob_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this,
        [this](bool on) { Motion::animate(knob_, on ? 1 : 0, Theme::quick, isVisible()); });
}

void Switch::sync(bool on)
{
    if (on == isChecked())
        return;
    // Blocking signals also stops the lambda connected in the constructor, hence the explicit
    // animate below.
    const QSignalBlocker quiet(this);
    setChecked(on);
    Motion::animate(knob_, on ? 1 : 0, Theme::quick, isVisible());
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1 : 0.4);
    const double t = knob_.currentValue().toDouble();
    const QSizeF size = QSizeF(sizeHint()).boundedTo(QSizeF(this->size()));
    QRectF capsule(QPointF(), size);
    capsule.moveCenter(QRectF(rect()).center());
    const double radius = capsule.height() / 2;
    p.setPen(QPen(withOpacity(Theme::hairline(), 1 - t), 1));
    p.setBrush(mix(Theme::trough(), Theme::accent(), t));
    // The half-unit inset keeps the 1-wide border inside the capsule.
    p.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    const double knob = capsule.height() - 3;
    // In the 26 by 15 capsule the knob is 12 wide and its left edge slides from 1.5 to 12.5,
    // leaving 1.5 free at either end.
    const double x = capsule.left() + 1.5 + t * (capsule.width() - 3 - knob);
    const QRectF disc(x, capsule.top() + 1.5, knob, knob);
    Shadows::paint(p, disc, knob / 2, 1.5, QColor(0, 0, 0, 50), QPointF(0, 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(disc);
}

} // namespace kestrava
