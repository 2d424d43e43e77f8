#pragma once

#include "model/DemoScript.h"

#include <QWidget>

#include <functional>

namespace kestrava {

// The sample movie's scrubber: one segment per step of the script, the played part of each in the text colour and
// the playhead over them. A click or drag anywhere jumps, and so do the arrow keys, a second at a time.
class SampleScrubber : public QWidget {
    Q_OBJECT
public:
    SampleScrubber(DemoScript script, std::function<void(double)> seek, QWidget* parent = nullptr);

    void setTime(double time);
    double time() const { return time_; }
    // The time a point `x` across the scrubber stands for.
    double timeAt(double x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double total() const;

    DemoScript script_;
    std::function<void(double)> seek_;
    double time_ = 0;
};

} // namespace kestrava
