#include "panels/timeline/TrackGesture.h"

#include "panels/timeline/TrackCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

TrackGesture::TrackGesture(double threshold, Click click)
    : threshold_(threshold)
    , click_(click)
{
}

QPointF TrackGesture::locate(const QMouseEvent& event, const QWidget& view, const QWidget& canvas) const
{
    return view.mapTo(&canvas, event.position());
}

std::optional<TrackGesture::Change> TrackGesture::press(
    const QMouseEvent& event, const QWidget& view, QWidget& canvas)
{
    end();
    following_ = qobject_cast<TrackCanvas*>(&canvas);
    if (following_)
        following_->follow(view);
    pressed_ = true;
    origin_ = locate(event, view, canvas);
    furthest_ = 0;
    dragging_ = threshold_ <= 0;
    if (!dragging_)
        return std::nullopt;
    return Change{origin_, QPointF(), event.modifiers()};
}

std::optional<TrackGesture::Change> TrackGesture::move(
    const QMouseEvent& event, const QWidget& view, const QWidget& canvas)
{
    if (!pressed_)
        return std::nullopt;
    const QPointF location = locate(event, view, canvas);
    const double moved = distance(location, origin_);
    furthest_ = std::max(furthest_, moved);
    if (!dragging_ && moved < threshold_)
        return std::nullopt;
    dragging_ = true;
    return Change{location, location - origin_, event.modifiers()};
}

TrackGesture::Release TrackGesture::release(const QMouseEvent& event, const QWidget& view, const QWidget& canvas)
{
    if (!pressed_)
        return {};
    const double moved = std::max(furthest_, distance(locate(event, view, canvas), origin_));
    const bool still = moved < QApplication::startDragDistance();
    Release result;
    result.dragEnded = dragging_;
    result.click = still && (click_ == Click::together || !dragging_);
    end();
    return result;
}

void TrackGesture::cancel()
{
    end();
}

void TrackGesture::end()
{
    pressed_ = false;
    dragging_ = false;
    if (following_)
        following_->unfollow();
    following_ = nullptr;
}

} // namespace kestrava
