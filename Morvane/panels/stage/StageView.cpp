#include "panels/stage/StageView.h"

#include "editor/VudovaModel.h"
#include "panels/stage/StageCanvas.h"
#include "panels/stage/StageFit.h"
#include "panels/stage/StageHeader.h"
#include "shell/WorkRow.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Panel.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Shadows.h"

#include <QDeadlineTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace kestrava {

// The space below the header: the canvas fitted into it and centred, on the canvas colour, with the canvas's shadow.
// A new fit that follows a change of the work row (a side panel or focus mode) moves there in the panels' animation;
// any other (the window resized, a new shape) applies at once.
class StageView::Area : public QWidget {
public:
    Area(VudovaModel& model, StageCanvas& canvas)
        : model_(&model)
        , canvas_(canvas)
    {
        canvas.setParent(this);
        moving_.setStartValue(0.0);
        moving_.setEndValue(1.0);
        moving_.setDuration(Theme::panelMove.milliseconds);
        moving_.setEasingCurve(Theme::panelMove.curve());
        connect(&moving_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& progress) { show(StageFit::between(from_, target_, progress.toDouble())); });
    }

    void place()
    {
        if (!model_)
            return;
        const VudovaModel& model = *model_;
        const WorkRow row = WorkRow::of(WorkRow::flags(model));
        if (row_ && !(*row_ == row))
            panelMove_.setRemainingTime(Theme::panelMove.milliseconds);
        row_ = row;
        const std::optional<Recording>& recording = model.recording();
        const QSizeF base = StageFit::baseSize(model.script().aspectRatio, model.editingFrame().has_value(),
            model.recordingAspectMismatch(), recording ? std::optional(recording->viewport) : std::nullopt);
        const QRectF fitting = QRectF(rect()).marginsRemoved(StageFit::padding(model.focusMode()));
        const QRectF box = StageFit::canvas(fitting.size(), base).translated(fitting.topLeft());
        if (box == target_ && (moving_.state() == QAbstractAnimation::Running || QRectF(canvas_.geometry()) == box))
            return;
        const QRectF shown = canvas_.isVisible() ? QRectF(canvas_.geometry()) : QRectF();
        target_ = box;
        moving_.stop();
        if (panelMove_.hasExpired() || Motion::reduced() || shown.isEmpty() || box.isEmpty()) {
            show(box);
            return;
        }
        from_ = shown;
        moving_.start();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        // The canvas covers what lies under it but for its rounded corners, and it repaints with every playhead
        // move: its inside is left out.
        QRegion region = event->region();
        if (canvas_.isVisible()) {
            const QRect box = canvas_.geometry();
            const int r = int(std::ceil(StageCanvas::cornerRadius));
            region -= QRegion(box.adjusted(r, 0, -r, 0)).united(box.adjusted(0, r, 0, -r));
        }
        if (region.isEmpty())
            return;
        p.setClipRegion(region);
        p.fillRect(rect(), Theme::canvas());
        if (canvas_.isVisible())
            Shadows::paint(
                p, QRectF(canvas_.geometry()), StageCanvas::cornerRadius, 15, QColor(0, 0, 0, 89), QPointF(0, 7));
    }

private:
    void show(const QRectF& box)
    {
        canvas_.setGeometry(box.toRect());
        canvas_.setVisible(!box.isEmpty());
        update();
    }

    QPointer<VudovaModel> model_;
    StageCanvas& canvas_;
    // The work row of the last fit; a new one opens the window in which fits animate.
    std::optional<WorkRow> row_;
    QDeadlineTimer panelMove_{0};
    QRectF from_;
    QRectF target_;
    QVariantAnimation moving_;
};

StageView::StageView(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stage"));
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new StageHeader(model, hub);
    column->addWidget(header_);
    canvas_ = new StageCanvas(model, hub);
    area_ = new Area(model, *canvas_);
    column->addWidget(area_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel* panel = vudovaPanel(inner);
    layout->addWidget(panel);

    using P = EditorProperty;
    using D = EditorDerived;
    const QPointer<VudovaModel> target(&model);
    hub.watch(this,
        {{P::focusMode, P::script, P::recording, P::graphite, P::showsWalkthroughNotes, P::walkthroughNotes,
             P::showMotion, P::showMusic, P::showEffects, P::inspectorOpen, P::showSceneInspector},
            {D::editingFrame}},
        [this, target] {
            if (!target)
                return;
            header_->setVisible(!target->focusMode());
            area_->place();
        });
    header_->setVisible(!model.focusMode());
}

} // namespace kestrava
