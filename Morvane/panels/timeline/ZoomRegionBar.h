#pragma once

#include "model/ZoomRegion.h"
#include "panels/timeline/TrackGesture.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <optional>

class QMenu;

namespace kestrava {

class RefreshHub;
class VudovaModel;
class ZoomRegionBar;

// The edge handle of a zoom bar: a strip 10 points wide that drags the region's start or end.
class ZoomEdge : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 10;

    ZoomEdge(bool leading, ZoomRegionBar& bar);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool leading_;
    ZoomRegionBar& bar_;
    TrackGesture drag_{1, TrackGesture::Click::excluded};
};

// One zoom region on the zoom track: its factor, a click that frames it on the stage, a drag of the body that
// moves it and drags of its edges that move its start or end. Every change of a drag goes to the model at once,
// computed from the region as it was when the drag began; the model merges one drag into one undo step.
class ZoomRegionBar : public QWidget {
    Q_OBJECT
public:
    enum class Part { body, leading, trailing };

    // The start and end a drag of `part` by `dt` seconds asks for, from the region `base`.
    struct Span {
        double start = 0;
        double end = 0;
    };
    static Span dragged(Part part, const ZoomRegion& base, double dt);
    static QString factorText(double factor);

    ZoomRegionBar(VudovaModel& model, RefreshHub& hub, QWidget& canvas);

    void place(const ZoomRegion& region, double scale);
    const ZoomRegion& region() const { return region_; }
    const std::optional<ZoomRegion>& origin() const { return origin_; }
    // A change of a drag of `part`, `translation` points along the canvas.
    void change(Part part, double translation);
    void end();
    // The context menu: framing, removing and the 0.1 s nudges.
    void fillMenu(QMenu& menu);
    QWidget& canvas() const { return canvas_; }
    // The zoom track is switched off for preview and export: drawn at 0.35 opacity.
    bool dimmed() const;

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void nudge(double startBy, double endBy);

    QPointer<VudovaModel> model_;
    QWidget& canvas_;
    ZoomRegion region_;
    double scale_ = 1;
    std::optional<ZoomRegion> origin_;
    TrackGesture drag_{1, TrackGesture::Click::excluded};
    ZoomEdge* leading_ = nullptr;
    ZoomEdge* trailing_ = nullptr;
};

} // namespace kestrava
