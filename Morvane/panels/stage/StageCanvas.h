#pragma once

#include "render/CameraState.h"

#include <QBasicTimer>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace kestrava {

class LiveContent;
class PlayerView;
class RefreshHub;
class VudovaModel;
class VudovaScene;

// The video frame on the stage, drawn by the compositor as the export draws it: backdrop, window card and browser
// bar below; in the card's content area the live page or the recorded movie under the camera at the playhead; the
// pointer, effects, captions and signature mark above, on a layer the pointer passes through.
class StageCanvas : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 10;

    enum class Content { live, movie, waiting, film };

    StageCanvas(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);
    ~StageCanvas() override;

    Content content() const { return content_; }
    // The card's content area, in the canvas's points.
    QRect contentArea() const { return contentArea_; }
    LiveContent& live() const { return *live_; }
    PlayerView& movie() const { return *movie_; }
    // The camera of the content at the playhead.
    const CameraState& camera() const { return camera_; }
    // Whether the display frame of a playhead move still runs: a move now shows when it ends.
    bool inFrame() const { return frame_.isActive(); }
    // Lays `layer` over everything on the canvas, at the canvas's size; the canvas takes it.
    void setEditing(QWidget* layer);
    // The camera-template preview, shown over the whole canvas in place of the flat frame while the project's
    // template films its recording; the canvas takes it.
    void setFilm(QWidget* monitor);
    // A preview of the first project shows the live page before the editor has started.
    void setPreviewing(bool previewing);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    class Overlay;
    class Waiting;

    // Builds the scenes, the underlay and the content for the model's state and the canvas size.
    void rebuild();
    // Follows the playhead at most once a display frame: the first move at once, the last of the moves within
    // the frame when it ends (playback moves the playhead more often than the display shows frames).
    void moved(double playhead);
    // The content's camera and the overlay at `playhead`.
    void follow(double playhead);

    QPointer<VudovaModel> model_;
    std::shared_ptr<const VudovaScene> local_;
    std::shared_ptr<const VudovaScene> stage_;
    QPixmap underlay_;
    QPainterPath contentPath_;
    QRect contentArea_;
    Content content_ = Content::live;
    CameraState camera_;
    LiveContent* live_ = nullptr;
    PlayerView* movie_ = nullptr;
    Waiting* waiting_ = nullptr;
    Overlay* overlay_ = nullptr;
    QPointer<QWidget> editing_;
    QPointer<QWidget> film_;
    QBasicTimer frame_;
    bool behind_ = false;
    bool previewing_ = false;
};

} // namespace kestrava
