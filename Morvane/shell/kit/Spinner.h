#pragma once

#include "shell/Theme.h"

#include <QBasicTimer>
#include <QPointF>
#include <QWidget>

#include <optional>

class QPainter;

namespace kestrava {

// The indeterminate progress indicator: twelve spokes fading round a circle, in the label colour of its
// surroundings or its own. It turns only while it is shown, and not while motion is reduced.
class Spinner : public QWidget {
    Q_OBJECT
public:
    // `side` in device-independent pixels: 12 for the mini size, 16 for the small one.
    explicit Spinner(int side = 12, QWidget* parent = nullptr);

    void setColour(std::optional<ThemeColour> colour);
    // The spokes in a square of `side` around `centre`, the freshest at `step` (0 to 11).
    static void paintSpokes(QPainter& painter, QPointF centre, double side, const QColor& colour, int step);
    static constexpr int spokes = 12;

    QSize sizeHint() const override { return {side_, side_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int side_;
    int step_ = 0;
    std::optional<ThemeColour> colour_;
    QBasicTimer timer_;
};

} // namespace kestrava
