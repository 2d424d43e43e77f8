#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <map>
#include <memory>

namespace kestrava {

class EffectTarget;
class FrameTarget;
class RefreshHub;
class VudovaModel;
class VudovaScene;

// The editing layer over the stage canvas, at the canvas's size: the handles of the selected scene's effects that
// are on screen while the effects panel is open, or the zoom frame while a region is framed. Only its targets
// take the pointer: the layer's mask follows them, so everywhere else the pointer reaches the page below.
class CanvasEditing : public QWidget {
    Q_OBJECT
public:
    CanvasEditing(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    void refresh();

    // The handle of the effect with `id`, when it shows.
    EffectTarget* handle(const QUuid& id) const;
    int handles() const { return int(handles_.size()); }
    // The zoom frame, when it shows.
    FrameTarget* frame() const;
    // The centre guides of a drag on the centre lines.
    bool verticalGuide() const { return vertical_; }
    bool horizontalGuide() const { return horizontal_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the targets for the playhead, on the scene of the last refresh.
    void place();
    void remask();

    QPointer<VudovaModel> model_;
    std::shared_ptr<const VudovaScene> scene_;
    std::map<QUuid, EffectTarget*> handles_;
    FrameTarget* frame_ = nullptr;
    bool vertical_ = false;
    bool horizontal_ = false;
};

} // namespace kestrava
