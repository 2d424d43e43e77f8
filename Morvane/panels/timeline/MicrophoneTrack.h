#pragma once

#include "base/TaskHandle.h"
#include "panels/timeline/MicrophoneLane.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <vector>

namespace kestrava {

class RefreshHub;
class VudovaModel;

// The lane of the original microphone audio while it is the narration: one box per scene with the waveform of the
// audio that plays there and, where there is room, the scene's transcript. It takes no clicks. The take's peaks
// are read off the main thread, again when the take's file changes.
class MicrophoneTrack : public QWidget {
    Q_OBJECT
public:
    MicrophoneTrack(VudovaModel& model, RefreshHub& hub, QWidget& canvas);

    void place(double scale);
    const std::vector<MicrophoneLane::Box>& boxes() const { return boxes_; }
    const std::vector<float>& peaks() const { return peaks_; }

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loaded(const QUrl& url, std::vector<float> peaks);

    QPointer<VudovaModel> model_;
    double scale_ = 1;
    std::vector<MicrophoneLane::Box> boxes_;
    std::vector<float> peaks_;
    QUrl loading_;
    double takeDuration_ = 0;
    TaskHandle reading_;
};

} // namespace kestrava
