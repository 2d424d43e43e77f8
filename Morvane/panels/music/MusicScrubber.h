#pragma once

#include <QPointer>
#include <QWidget>

namespace kestrava {

class MusicWaveform;
class RefreshHub;
class VudovaModel;

// The mix section's waveform with the playhead line over it: a press or a drag anywhere on it (a plain click
// counts) pauses playback and moves the playhead to the time under the pointer. The playhead follows the model's
// fast path.
class MusicScrubber : public QWidget {
    Q_OBJECT
public:
    static constexpr int waveformHeight = 40;
    static constexpr int inset = 4;

    MusicScrubber(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    MusicWaveform& waveform() const { return *waveform_; }
    // Where the playhead line stands, in points from the leading edge.
    double playheadX() const;
    // Moves the line to the model's playhead and length.
    void refresh();

    QSize sizeHint() const override { return {200, waveformHeight + 2 * inset}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void seekTo(double x);

    QPointer<VudovaModel> model_;
    MusicWaveform* waveform_ = nullptr;
    QWidget* line_ = nullptr;
};

} // namespace kestrava
