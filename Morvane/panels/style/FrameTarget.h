#pragma once

#include "model/ZoomRegion.h"
#include "panels/style/TargetAccess.h"
#include "render/CameraState.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace kestrava {

class VudovaModel;

// The zoom frame over the page while a region is framed: what the camera will show, the rest dimmed, with a
// thirds grid and corner brackets. Dragging it, or clicking beside or inside it, moves the zoom centre. The widget
// covers exactly the page's content rectangle on the canvas.
class FrameTarget : public QWidget, public TargetAccess {
    Q_OBJECT
public:
    explicit FrameTarget(VudovaModel& model, QWidget* parent = nullptr);

    void present(const ZoomRegion& region);
    const CameraState& camera() const { return camera_; }
    // The framed part of the page, in the target's points.
    QRectF frame() const;

    QStringList actions() const override { return {QStringLiteral("Center")}; }
    void act(const QString& action) override;
    QString where() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void focus(QPointF point);

    QPointer<VudovaModel> model_;
    ZoomRegion region_;
    CameraState camera_;
    bool pressed_ = false;
    bool inside_ = false;
    QPointF press_;
    std::optional<QPointF> origin_;
};

} // namespace kestrava
