/*
 * Fits the music waveform to the video's length and turns presses and drags on it into seeks. The
 * gesture helper judges each mouse event, and every change it reports goes through the same seek.
 * Placement stores the scale that seeking later divides by.
 */
#include "panels/timeline/MusicLane.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/TimelineGeometry.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace kestrava {

MusicLane::MusicLane(VudovaModel& model, QWidget& canvas)
    : MusicWaveform(&canvas)
    , model_(&model)
    , canvas_(canvas)
{
    setObjectName(QStringLiteral("musicLane"));
}

void MusicLane::place(double scale)
{
    scale_ = scale;
    if (!model_ || !model_->music())
        return;
    const MusicTrack& music = *model_->music();
    const TrackBand band = TimelineGeometry::band(TrackRow::music);
    // The limits keep the widget at least one point wide and the rounded value well within an int.
    const double width = std::clamp(scale * model_->duration(), 1.0, 1e6);
    setGeometry(int(TimelineGeometry::inset), int(band.y), int(std::lround(width)), int(band.height));
    setToolTip(music.info.title);
    setAccessibleName(QStringLiteral("Background music, ") + music.info.title);
    setTrack(music, model_->duration());
}

void MusicLane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return MusicWaveform::mousePressEvent(event);
    if (const auto change = drag_.press(*event, *this, canvas_))
        seek(*change);
}

void MusicLane::mouseMoveEvent(QMouseEvent* event)
{
    if (const auto change = drag_.move(*event, *this, canvas_))
        seek(*change);
}

void MusicLane::mouseReleaseEvent(QMouseEvent* event)
{
    drag_.release(*event, *this, canvas_);
}

void MusicLane::seek(const TrackGesture::Change& change)
{
    if (!model_)
        return;
    if (model_->isPlaying())
        model_->pause();
    // Reverses the placement: 100 points past the inset at a scale of 50 is second 2.
    model_->seek((change.location.x() - TimelineGeometry::inset) / scale_);
}

} // namespace kestrava
