/*
 * Draws a script's steps as a row of segments with a playhead over them, and turns clicks, drags
 * and the Left and Right keys into times handed to the seek callback. Input never moves the
 * playhead by itself: time_ changes only in setTime(), so the owner has to call that after a seek
 * for the drawing to follow. Painting and timeAt() share one horizontal scale with 2 pixels kept
 * free at each side, so a point maps to the time drawn under it.
 */
#include "panels/newvideo/SampleScrubber.h"

#include "shell/Theme.h"
#include "shell/kit/AccessibleControl.h"
#include "shell/kit/Format.h"
#include "shell/kit/Paint.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrava {

SampleScrubber::SampleScrubber(DemoScript script, std::function<void(double)> seek, QWidget* parent)
    : QWidget(parent)
    , script_(std::move(script))
    , seek_(std::move(seek))
{
    // A slider to screen readers, made before anything names the scrubber.
    AccessibleControl control;
    control.role = QAccessible::Slider;
    control.value = [this] { return Format::clock(time_); };
    // The upper bound is taken once, here, which holds because script_ does not change after
    // construction; the position is read anew through the lambda.
    control.range = AccessibleControl::Range{0, total(), 1, [this] { return time_; },
        [this](double time) {
            if (seek_)
                seek_(time);
        }};
    AccessibleControl::install(*this, std::move(control));
    setFixedHeight(32);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Sample position"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double SampleScrubber::total() const
{
    return script_.totalDuration();
}

void SampleScrubber::setTime(double time)
{
    if (time_ == time)
        return;
    time_ = time;
    update();
}

double SampleScrubber::timeAt(double x) const
{
    // With a width of 204 the span is 200, so x = 52 gives a quarter of the total. Points outside
    // the span clamp to the ends, and the floor of 1 keeps a very narrow widget from dividing by
    // zero.
    const double span = width() - 4.0;
    const double fraction = std::clamp((x - 2) / (span <= 1 ? 1.0 : span), 0.0, 1.0);
    return total() * fraction;
}

void SampleScrubber::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = total();
    // A script without duration gets scale 0, which leaves the playhead at the left edge.
    const double scale = t > 0 ? (width() - 4.0) / t : 0;
    const double mid = height() / 2.0;
    const std::vector<double> starts = script_.startTimes();
    const QRectF played(0, 0, 2 + time_ * scale, height());
    for (std::size_t i = 0; i < std::min(starts.size(), script_.steps.size()); ++i) {
        QPainterPath segment;
        // The 2 pixels taken off the width form the gap between steps: at 10 pixels a second, a
        // first step of 5 seconds covers 3 to 51 and the next begins at 53.
        segment.addRoundedRect(QRectF(3 + starts[i] * scale, mid - 3, script_.steps[i].duration * scale - 2, 6), 2, 2);
        p.fillPath(segment, withOpacity(Theme::muted(), 0.56));
        p.save();
        // The second, brighter fill is clipped at the playhead, so the step being played is split
        // there. Restoring afterwards keeps the clip off the next segment's faded fill.
        p.setClipRect(played);
        p.fillPath(segment, Theme::text());
        p.restore();
    }
    QPainterPath head;
    head.addRoundedRect(QRectF(2 + time_ * scale - 1.5, mid - 8, 3, 16), 1.5, 1.5);
    p.fillPath(head, Theme::playhead());
}

void SampleScrubber::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && seek_)
        seek_(timeAt(event->position().x()));
}

void SampleScrubber::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports no single button, so the held ones are tested instead.
    if ((event->buttons() & Qt::LeftButton) && seek_)
        seek_(timeAt(event->position().x()));
}

void SampleScrubber::keyPressEvent(QKeyEvent* event)
{
    if (!seek_ || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)) {
        QWidget::keyPressEvent(event);
        return;
    }
    seek_(event->key() == Qt::Key_Left ? std::max(time_ - 1, 0.0) : std::min(time_ + 1, total()));
    event->accept();
}

} // namespace kestrava
