#pragma once

#include "base/TaskHandle.h"

#include <QUrl>
#include <QWidget>

#include <vector>

namespace kestrava {

struct MusicTrack;

// The background music as a row of level bars over the whole length of the video, looping where the music is
// shorter, on a plate of the voice colour; dimmed while the music is muted or silent. The levels load once per
// file, away from the interface thread; a new file keeps the old bars until its own arrive.
class MusicWaveform : public QWidget {
    Q_OBJECT
public:
    explicit MusicWaveform(QWidget* parent = nullptr);

    // Loads the levels when the track's file changed; anything else only repaints.
    void setTrack(const MusicTrack& track, double videoDuration);

    const std::vector<float>& levels() const { return levels_; }
    // How opaque the whole is drawn: 1, or 0.35 for muted or silent music.
    double opacity() const;

Q_SIGNALS:
    // The levels of a new file arrived.
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load(const QUrl& file, int bins);

    QUrl file_;
    double music_ = 0;
    double video_ = 0;
    double volume_ = 0;
    bool enabled_ = true;
    std::vector<float> levels_;
    TaskHandle loading_;
};

} // namespace kestrava
