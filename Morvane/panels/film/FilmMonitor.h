#pragma once

#include "base/TaskHandle.h"
#include "model/Recording.h"
#include "render/FilmRenderer.h"
#include "shell/kit/PendingPicture.h"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace kestrava {

class Clock;
class KitButton;
class MoviePlayer;
class RefreshHub;
class VudovaModel;
class VudovaScene;

// The camera-template preview on the stage: the recording drawn through the active template at the playhead, from
// the player's pictures while playing and from exact stills of the recording while paused. One frame is drawn at
// a time, off the main thread; what is asked for meanwhile is drawn once, after it. When the preview cannot be
// drawn it offers to switch the template off.
class FilmMonitor : public QWidget, public PendingPicture {
    Q_OBJECT
public:
    // `cornerRadius`: the rounding of the canvas the monitor fills.
    FilmMonitor(VudovaModel& model, RefreshHub& hub, double cornerRadius, QWidget* parent = nullptr);
    ~FilmMonitor() override;

    // Brings the preview to the model's player, recording, scene and playhead.
    void refresh();

    bool unavailable() const { return unavailable_; }
    KitButton& useOriginal() const { return *useOriginal_; }
    QWidget& notice() const { return *notice_; }
    // The last frame drawn; null before the first.
    const QImage& picture() const { return picture_; }
    // Frames whose drawing has started.
    int renders() const { return renders_; }
    // No frame, still or renderer is being made.
    bool idle() const { return !inFlight_ && !setup_.isRunning() && !seeking_.isRunning(); }
    bool picturePending() const override { return !idle(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The scene for the monitor's size at the display's resolution, at most 1920 pixels on the long side.
    void rebuildScene();
    // Takes the player's picture or asks for a still, and draws it with the renderer of the scene's artwork.
    void present(const std::shared_ptr<MoviePlayer>& player, const Recording& recording, double time, bool playing);
    void prepare(const FilmRenderer::Artwork& artwork, const Recording& recording, bool resized);
    void askStill(const Recording& recording, double target);
    void displayFrame();
    void detach();
    void report(bool failed);
    void placeNotice();
    void followPlayback();

    QPointer<VudovaModel> model_;
    Clock& clock_;
    double cornerRadius_ = 0;
    std::shared_ptr<const VudovaScene> scene_;
    std::shared_ptr<MoviePlayer> item_;
    std::optional<FilmRenderer::Artwork> key_;
    std::shared_ptr<const FilmRenderer> renderer_;
    TaskHandle setup_;
    TaskHandle seeking_;
    // A still has been asked for before: later ones wait a little, so scrubbing reads only where it stops.
    bool seekedBefore_ = false;
    TaskHandle rendering_;
    bool inFlight_ = false;
    bool refreshPending_ = false;
    QImage picture_;
    std::optional<QImage> source_;
    qint64 movieFrame_ = 0;
    std::optional<double> stillTime_;
    double time_ = 0;
    bool unavailable_ = false;
    int renders_ = 0;
    QBasicTimer frames_;
    QWidget* notice_ = nullptr;
    KitButton* useOriginal_ = nullptr;
};

} // namespace kestrava
