#pragma once

#include "panels/timeline/TrackGesture.h"
#include "shell/kit/MusicWaveform.h"

#include <QPointer>

namespace kestrava {

class VudovaModel;

// The music row of the track area: the music's waveform over the video's length, its title as the help. A press
// or a drag on it (a plain click counts) pauses playback and moves the playhead to the time under the pointer.
class MusicLane : public MusicWaveform {
    Q_OBJECT
public:
    MusicLane(VudovaModel& model, QWidget& canvas);

    // Follows the model's music and length at `scale` points per second.
    void place(double scale);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void seek(const TrackGesture::Change& change);

    QPointer<VudovaModel> model_;
    QWidget& canvas_;
    double scale_ = 1;
    TrackGesture drag_{0, TrackGesture::Click::together};
};

} // namespace kestrava
