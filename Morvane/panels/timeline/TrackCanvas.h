#pragma once

#include "panels/timeline/TimelineGeometry.h"

#include <QPointer>
#include <QWidget>

namespace kestrava {

class NarrationButtons;
class Playhead;
class RefreshHub;
class Ruler;
class VudovaModel;

// The scrolling content of the track area, drawn against one time scale: the ruler, the troughs of the zoom,
// caption and voice rows, the tracks' own views (the narration buttons while no scene is narrated), and the
// playhead in front of them. A press or a drag on it
// (a plain click counts) pauses playback and moves the playhead to the time under the pointer; the ruler, the
// troughs and the playhead take no clicks, so they land here.
class TrackCanvas : public QWidget {
    Q_OBJECT
public:
    TrackCanvas(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    // Sizes the canvas to the content of `geometry`, `height` points high, and places the ruler and the playhead.
    void lay(const TimelineGeometry& geometry, double height);
    const TimelineGeometry& geometry() const { return geometry_; }
    void movePlayhead(double seconds);

    Ruler& ruler() const { return *ruler_; }
    Playhead& playhead() const { return *playhead_; }
    NarrationButtons& narration() const { return *narration_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void seekTo(double x);

    QPointer<VudovaModel> model_;
    TimelineGeometry geometry_{0, 1, 1};
    Ruler* ruler_ = nullptr;
    Playhead* playhead_ = nullptr;
    NarrationButtons* narration_ = nullptr;
};

} // namespace kestrava
