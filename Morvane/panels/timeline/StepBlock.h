#pragma once

#include "model/DemoStep.h"
#include "panels/timeline/SceneHandles.h"
#include "panels/timeline/TrackGesture.h"
#include "shell/Theme.h"
#include "shell/kit/PendingPicture.h"

#include <QImage>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <vector>

class QMenu;

namespace kestrava {

class RefreshHub;
class VudovaModel;

// How a scene block looks at a width and in a state.
struct BlockLook {
    static constexpr double height = 54;
    static constexpr double radius = 7;

    QColor border;
    double borderWidth = 1;
    // With frames: the length badge and its extra leading room.
    bool badge = false;
    double badgeLead = 0;
    // Without frames: the action's symbol and the scene's title.
    bool symbol = false;
    bool title = false;

    static BlockLook of(double width, bool selected, bool hovered, bool failed);
    // Whether the edge grips show: a hovered or selected block of 46 points or more in review mode with a
    // recording, while nothing plays and the document is not locked.
    static bool grips(double width, bool emphasised, bool recording, bool review, bool playing, bool locked);
    // The block's width for a scene of `duration` seconds.
    static double width(double scale, double duration);
};

// One scene on the timeline's scene track: its frames (or its action and title), its length, and whether it is
// selected, hovered or failed. A click selects the scene, a double click opens it in the inspector, a drag of 4
// points or more skims the playhead, and the context menu is the scene menu. It lives in the track canvas, whose
// coordinates measure the skim. A picture of the window waits while its border is still changing to the look of a new
// state.
class StepBlock : public QWidget, public PendingPicture {
    Q_OBJECT
public:
    using MenuFill = std::function<void(QMenu& menu, VudovaModel& model, const QUuid& scene)>;

    StepBlock(VudovaModel& model, RefreshHub& hub, QWidget& canvas);
    ~StepBlock() override;

    void setMenu(MenuFill fill) { menu_ = std::move(fill); }
    // The scene, where it starts and the canvas's scale; the block sizes and places itself.
    void place(const DemoStep& step, double start, double scale);

    const DemoStep& step() const { return step_; }
    double start() const { return start_; }
    double scale() const { return scale_; }
    bool hovered() const { return hovered_; }
    bool selected() const;
    BlockLook look() const;
    const std::vector<QImage>& frames() const { return frames_; }
    bool picturePending() const override { return change_.state() == QAbstractAnimation::Running; }
    SceneHandles& handles() const { return *handles_; }
    // Reads the pointer's place again: a block that moved under a resting pointer, or a popup that opened over it,
    // gets no leave event.
    void recheckHover();

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovered(bool hovered);
    // Starts the quick animation towards the look of the current state.
    void follow();
    void refreshFrames();
    void paintFrames(QPainter& painter, const BlockLook& look);
    void paintAction(QPainter& painter, const BlockLook& look);

    QPointer<VudovaModel> model_;
    QWidget& canvas_;
    DemoStep step_;
    double start_ = 0;
    double scale_ = 1;
    bool hovered_ = false;
    std::vector<QImage> frames_;
    // What each frame was cut from: its picture and the part of it kept.
    struct Cut {
        qint64 picture = 0;
        QRect crop;
        bool operator==(const Cut&) const = default;
    };
    std::vector<Cut> cuts_;
    TrackGesture skim_{4, TrackGesture::Click::together};
    MenuFill menu_;
    QPointer<SceneHandles> handles_;
    // The border being left and the one being reached, for the quick animation between them.
    QColor fromBorder_;
    double fromWidth_ = 1;
    QColor toBorder_;
    double toWidth_ = 1;
    QVariantAnimation change_;
};

} // namespace kestrava
