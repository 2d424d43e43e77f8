/*
 * Runs an integer QSlider over real numbers: its value counts steps from the minimum, `position`
 * turns a number into a step and `number` turns it back. A change by the user passes through
 * `valueChanged` to `edited`. `sync` blocks signals while it stores the model's range and value,
 * so these do not come back as edits.
 */
#include "shell/kit/Slider.h"

#include "shell/Theme.h"
#include "shell/kit/AccessibleControl.h"
#include "shell/kit/Shadows.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr double knob = 14;
constexpr double track = 4;

} // namespace

Slider::Slider(double minimum, double maximum, double step, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , minimum_(minimum)
    , maximum_(maximum)
    , step_(step > 0 ? step : 1)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // QSlider starts at 0 … 99: the range of the steps comes first, whatever their count.
    setRange(0, position(maximum_));
    setPageStep(std::max(1, this->maximum() / 10));
    sync(minimum, minimum, maximum);
    connect(this, &QSlider::valueChanged, this, [this] { Q_EMIT edited(number()); });
}

int Slider::position(double value) const
{
    // Written as a negation so that NaN also lands on 0 and does not reach the integer conversion.
    if (!(value > minimum_))
        return 0;
    // Rounds to the nearest step: from 0 to 1 in steps of 0.25, the value 0.4 is 1.6 steps and
    // becomes 2, which `number` reads as 0.5.
    const double steps = std::floor((std::min(value, maximum_) - minimum_) / step_ + 0.5);
    return static_cast<int>(std::min(steps, 1e9));
}

void Slider::sync(double value, double minimum, double maximum)
{
    // A maximum that is NaN or below the minimum shrinks the range to the single position 0.
    if (!(maximum >= minimum))
        maximum = minimum;
    const QSignalBlocker quiet(this);
    if (minimum != minimum_ || maximum != maximum_ || this->maximum() == 0) {
        // Stored before `setRange`, because `position` reads both members.
        minimum_ = minimum;
        maximum_ = maximum;
        setRange(0, position(maximum));
        setPageStep(std::max(1, this->maximum() / 10));
    }
    const int at = position(value);
    if (at != this->value())
        setValue(at);
    update();
}

double Slider::number() const
{
    // The last step can pass the end: 0 to 10 in steps of 4 has its top position at 3, and 12 is
    // cut to 10.
    return std::min(maximum_, minimum_ + value() * step_);
}

void Slider::setValueText(std::function<QString(double)> text)
{
    // A number set through this control goes to `setValue` with signals on, so it reports `edited`
    // as a drag does.
    AccessibleControl control;
    control.role = QAccessible::Slider;
    control.value = [this, text = std::move(text)] { return text(number()); };
    control.range = AccessibleControl::Range{
        minimum_, maximum_, step_, [this] { return number(); }, [this](double value) { setValue(position(value)); }};
    AccessibleControl::install(*this, std::move(control));
}

void Slider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1 : 0.4);
    // Half a knob is kept free at each end so the knob is not cut off. A width of 120 leaves 106
    // to travel, and the midpoint puts the knob's centre at 60.
    const QRectF area = QRectF(rect()).adjusted(knob / 2, 0, -knob / 2, 0);
    const double y = area.center().y();
    const double fraction = maximum() > 0 ? static_cast<double>(value()) / maximum() : 0;
    const double x = area.left() + fraction * area.width();
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::trough());
    p.drawRoundedRect(QRectF(area.left(), y - track / 2, area.width(), track), track / 2, track / 2);
    p.setBrush(Theme::accent());
    p.drawRoundedRect(QRectF(area.left(), y - track / 2, x - area.left(), track), track / 2, track / 2);
    const QRectF handle(x - knob / 2, y - knob / 2, knob, knob);
    Shadows::paint(p, handle, knob / 2, 2, QColor(0, 0, 0, 40), QPointF(0, 1));
    p.setPen(QPen(Theme::hairline(), 1));
    p.setBrush(isSliderDown() ? Theme::cardHover() : Theme::card());
    p.drawEllipse(handle.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace kestrava
