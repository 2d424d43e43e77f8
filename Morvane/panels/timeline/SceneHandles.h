#pragma once

#include "model/DemoStep.h"
#include "panels/timeline/SceneAdjustment.h"
#include "panels/timeline/TrackGesture.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace kestrava {

class SceneHandles;
class VudovaModel;

// One edge grip of a scene block: 10 by 54 points at the block's edge, dragged from 1 point.
class SceneGrip : public QWidget {
    Q_OBJECT
public:
    static constexpr double width = 10;

    SceneGrip(SceneTrim::Edge edge, SceneHandles& handles, QWidget& block);

    SceneTrim::Edge edge() const { return edge_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SceneTrim::Edge edge_;
    SceneHandles& handles_;
    TrackGesture drag_{1, TrackGesture::Click::excluded};
};

// The trim and retime grips of a scene block and the drag between them. During a drag the project does not
// change: the outline of the new extent, the shade over what a trim cuts and a label with the operation and the
// length are drawn over the block (and above it), and the playhead peeks at the frame at the moving edge. At the
// end the playhead goes back and the model gets one `adjustScene`.
class SceneHandles : public QWidget {
    Q_OBJECT
public:
    // `block` carries the grips; the outline is drawn in `canvas`, the block's parent.
    SceneHandles(VudovaModel& model, QWidget& block, QWidget& canvas);

    // The scene, its start and the scale, as its block has them.
    void place(const DemoStep& step, double start, double scale);
    void setGripsShown(bool shown);
    bool gripsShown() const;
    const std::optional<SceneAdjustment>& draft() const { return draft_; }
    SceneGrip& grip(SceneTrim::Edge edge) const;

    // A change of a grip's drag, `translation` points along the canvas.
    void change(SceneTrim::Edge edge, double translation, Qt::KeyboardModifiers modifiers);
    void end();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOutline();

    QPointer<VudovaModel> model_;
    QWidget& block_;
    DemoStep step_;
    double start_ = 0;
    double scale_ = 1;
    bool shown_ = false;
    std::optional<SceneAdjustment> draft_;
    SceneGrip* head_ = nullptr;
    SceneGrip* tail_ = nullptr;
};

} // namespace kestrava
