#pragma once

#include <QWidget>

namespace kestrava {

// The marker of the current time: a head over the ruler and a thin line down through every track, 10 points wide
// with the line in its middle. It takes no clicks.
class Playhead : public QWidget {
    Q_OBJECT
public:
    static constexpr double width = 10;

    explicit Playhead(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrava
