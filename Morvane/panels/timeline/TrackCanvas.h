#pragma once

#include "panels/timeline/TimelineGeometry.h"
#include "panels/timeline/TrackGesture.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <map>

class QMenu;

namespace kestrava {

class NarrationButtons;
class Playhead;
class RefreshHub;
class Ruler;
class CaptionPill;
class MicrophoneTrack;
class MusicLane;
class StepBlock;
class VoiceLine;
class VudovaModel;
class ZoomRegionBar;

// The scrolling content of the track area, drawn against one time scale: the ruler, the troughs of the zoom,
// caption and voice rows, the tracks' own views (scene blocks, zoom bars, caption pills, the voice lines, the
// microphone lane or the narration buttons, and the music lane), and the playhead in front of them. The views are kept
// by id. A press or a drag on it (a plain click counts) pauses playback and moves the playhead to the time under the
// pointer; the ruler, the troughs and the playhead take no clicks, so they land here.
class TrackCanvas : public QWidget {
    Q_OBJECT
public:
    TrackCanvas(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);
    ~TrackCanvas() override;

    // Sizes the canvas to the content of `geometry`, `height` points high, and places the ruler and the playhead.
    void lay(const TimelineGeometry& geometry, double height);
    const TimelineGeometry& geometry() const { return geometry_; }
    void movePlayhead(double seconds);

    Ruler& ruler() const { return *ruler_; }
    Playhead& playhead() const { return *playhead_; }
    NarrationButtons& narration() const { return *narration_; }
    // The scene blocks by scene id.
    StepBlock* block(const QUuid& scene) const;
    std::size_t blockCount() const { return blocks_.size(); }
    // What the scene blocks' context menu holds.
    void setSceneMenu(std::function<void(QMenu& menu, VudovaModel& model, const QUuid& scene)> fill);
    // The scene editor a caption pill opens: model, hub, scene and the way to close its popover.
    using CaptionEditor = std::function<QWidget*(VudovaModel&, RefreshHub&, const QUuid&, std::function<void()>)>;
    void setCaptionEditor(CaptionEditor editor);
    // The zoom bars by region id, the caption pills and the voice lines by scene id.
    ZoomRegionBar* bar(const QUuid& region) const;
    CaptionPill* pill(const QUuid& scene) const;
    VoiceLine* line(const QUuid& scene) const;
    std::size_t pillCount() const { return pills_.size(); }
    std::size_t lineCount() const { return lines_.size(); }
    // The microphone lane while the microphone take is the narration.
    MicrophoneTrack* microphone() const;
    // The music lane while the project has music.
    MusicLane* music() const;
    // Whether a press on the canvas or one of its views is being followed. The pane keeps the canvas where it
    // is meanwhile, so that a scroll is not taken for pointer movement.
    bool following() const { return !follower_.isNull(); }

Q_SIGNALS:
    // A followed press ended (after the view that took it has acted on its release).
    void followEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TrackGesture;
    void follow(const QWidget& view);
    void unfollow();

    void seekTo(double x);
    // Makes, moves and removes the tracks' views to match the model, by id.
    void placeTracks();
    // Back to front: the blocks (the selected one on top), the drafts over them, the playhead in front.
    void restack();

    QPointer<VudovaModel> model_;
    TimelineGeometry geometry_{0, 1, 1};
    Ruler* ruler_ = nullptr;
    Playhead* playhead_ = nullptr;
    NarrationButtons* narration_ = nullptr;
    RefreshHub& hub_;
    std::map<QUuid, QPointer<StepBlock>> blocks_;
    std::map<QUuid, QPointer<ZoomRegionBar>> bars_;
    std::map<QUuid, QPointer<CaptionPill>> pills_;
    std::map<QUuid, QPointer<VoiceLine>> lines_;
    QPointer<MicrophoneTrack> microphone_;
    QPointer<MusicLane> music_;
    std::function<void(QMenu&, VudovaModel&, const QUuid&)> sceneMenu_;
    CaptionEditor captionEditor_;
    // Whether the tracks are placed for the model as it was at its last notice.
    bool placed_ = false;
    // The view whose press runs; none when it went away during the press.
    QPointer<const QWidget> follower_;
    // The seek surface: no threshold, the press itself seeks.
    TrackGesture seek_{0, TrackGesture::Click::together};
};

} // namespace kestrava
