/*
 * Draws a ring of spokes that fade with age and moves the freshest one on at each timer tick, with
 * the timer running only between the show and hide events.
 */
#include "shell/kit/Spinner.h"

#include "shell/kit/Motion.h"
#include "shell/kit/Paint.h"

#include <QPainter>
#include <QTimerEvent>

namespace kestrava {

Spinner::Spinner(int side, QWidget* parent)
    : QWidget(parent)
    , side_(side)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Spinner::setColour(std::optional<ThemeColour> colour)
{
    colour_ = colour;
    update();
}

void Spinner::paintSpokes(QPainter& p, QPointF centre, double side, const QColor& colour, int step)
{
    p.save();
    p.translate(centre);
    QPen pen(colour, side / 9, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        // Age counts back from the freshest spoke. At step 2, spoke 2 has age 0 and opacity 1,
        // while spoke 3 has age 11 and opacity 0.25. Adding `spokes` keeps the remainder from
        // going negative.
        const int age = (step - i + spokes) % spokes;
        pen.setColor(withOpacity(colour, 1 - 0.75 * age / (spokes - 1.0)));
        p.setPen(pen);
        p.drawLine(QPointF(0, -side * 0.24), QPointF(0, -side * 0.44));
        p.rotate(360.0 / spokes);
    }
    p.restore();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Looked up at each paint, so a changed theme or palette shows at the next one.
    const QColor colour = colour_ ? colour_->now() : palette().color(foregroundRole());
    paintSpokes(p, QRectF(rect()).center(), std::min(width(), height()), colour, step_);
}

void Spinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // 83 ms a tick, so a full turn takes about a second.
    timer_.start(1000 / spokes, this);
}

void Spinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
}

void Spinner::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // The timer keeps running, so turning resumes at the next tick once motion is no longer
    // reduced.
    if (Motion::reduced())
        return;
    step_ = (step_ + 1) % spokes;
    update();
}

} // namespace kestrava
