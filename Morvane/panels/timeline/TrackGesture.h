#pragma once

#include <QPointF>
#include <QPointer>

#include <optional>

class QMouseEvent;
class QWidget;

namespace kestrava {

class TrackCanvas;

// One press of the left button on a track view, followed in the track canvas's coordinates (time 0 at x 12) so
// that a view that moves under the pointer does not move the measure. A press becomes a drag once the pointer is
// `threshold` points from where it went down (0: at once, the press being its first change); changes report the
// translation from the press.
// A release is a click when the pointer stayed within the click distance: with `Click::excluded` only while no
// drag began, with `Click::together` whatever the drag did. Modifier keys are read from each event.
// While a press runs, a track canvas it is measured in holds its scrolling (see `TrackCanvas::following`).
class TrackGesture {
public:
    enum class Click { excluded, together };

    struct Change {
        QPointF location;
        QPointF translation;
        Qt::KeyboardModifiers modifiers;
    };

    struct Release {
        bool click = false;
        // A drag began and ends here.
        bool dragEnded = false;
    };

    TrackGesture(double threshold, Click click);

    // `view` is the widget that took the event, `canvas` the track canvas (or any ancestor of `view` in whose
    // coordinates the drag is measured in).
    // The first change when the threshold is 0, else none.
    std::optional<Change> press(const QMouseEvent& event, const QWidget& view, QWidget& canvas);
    // A change of the drag, none while it has not begun or no press runs.
    std::optional<Change> move(const QMouseEvent& event, const QWidget& view, const QWidget& canvas);
    Release release(const QMouseEvent& event, const QWidget& view, const QWidget& canvas);
    // Forgets the press (the view went away or a popup took the pointer).
    void cancel();

    bool pressed() const { return pressed_; }
    bool dragging() const { return dragging_; }

private:
    QPointF locate(const QMouseEvent& event, const QWidget& view, const QWidget& canvas) const;
    void end();

    double threshold_;
    Click click_;
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF origin_;
    // The furthest the pointer got from the press.
    double furthest_ = 0;
    // The track canvas that follows this press.
    QPointer<TrackCanvas> following_;
};

} // namespace kestrava
