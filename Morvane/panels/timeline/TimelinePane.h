#pragma once

#include <QPointer>
#include <QUuid>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace kestrava {

class RefreshHub;
class TrackCanvas;
class TrackLabels;
class TransportBar;
class VudovaModel;

// The editor window's timeline, below the stage: the transport bar on top and, below it, the track area that the
// user can collapse, with the column of track labels on the left and the horizontally scrolling track canvas
// beside it. It keeps no project state: the model's notices refresh it through `hub`.
class TimelinePane : public QWidget {
    Q_OBJECT
public:
    TimelinePane(VudovaModel& model, RefreshHub& hub, QWidget* parent = nullptr);

    // The editor that "Add narration" opens for a scene's new line.
    void setLineEditor(std::function<QWidget*(VudovaModel& model, const QUuid& step)> editor);

    TransportBar& transport() const { return *transport_; }
    TrackLabels& labels() const { return *labels_; }
    TrackCanvas& canvas() const { return *canvas_; }
    QScrollArea& scroller() const { return *scroller_; }
    // Scrolls the canvas so that the playhead is in the middle of the visible width, within the content.
    void centerPlayhead();
    // How often the whole pane has been refreshed from the model.
    int refreshes() const { return refreshes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // Sizes the canvas for the visible width.
    void layCanvas();
    void playheadMoved(double seconds);
    void selectionMoved();
    double heldZoom() const;

    QPointer<VudovaModel> model_;
    TransportBar* transport_ = nullptr;
    QWidget* area_ = nullptr;
    QWidget* top_ = nullptr;
    TrackLabels* labels_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    TrackCanvas* canvas_ = nullptr;
    QVariantAnimation opening_;
    std::optional<bool> open_;
    double zoom_ = 1;
    std::optional<QUuid> selected_;
    int refreshes_ = 0;
};

} // namespace kestrava
