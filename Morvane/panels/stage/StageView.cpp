#include "panels/stage/StageView.h"

#include "editor/VudovaModel.h"
#include "panels/stage/StageCanvas.h"
#include "panels/stage/StageFit.h"
#include "panels/stage/StageHeader.h"
#include "shell/kit/Panel.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Shadows.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kestrava {

// The space below the header: the canvas fitted into it and centred, on the canvas colour, with the canvas's shadow.
class StageView::Area : public QWidget {
public:
    Area(VudovaModel& model, StageCanvas& canvas)
        : model_(&model)
        , canvas_(canvas)
    {
        canvas.setParent(this);
    }

    void place()
    {
        if (!model_)
            return;
        const VudovaModel& model = *model_;
        const std::optional<Recording>& recording = model.recording();
        const QSizeF base = StageFit::baseSize(model.script().aspectRatio, model.editingFrame().has_value(),
            model.recordingAspectMismatch(), recording ? std::optional(recording->viewport) : std::nullopt);
        const QRectF fitting = QRectF(rect()).marginsRemoved(StageFit::padding(model.focusMode()));
        const QRectF box = StageFit::canvas(fitting.size(), base).translated(fitting.topLeft());
        canvas_.setGeometry(box.toRect());
        canvas_.setVisible(!box.isEmpty());
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Theme::canvas());
        if (canvas_.isVisible())
            Shadows::paint(
                p, QRectF(canvas_.geometry()), StageCanvas::cornerRadius, 15, QColor(0, 0, 0, 89), QPointF(0, 7));
    }

private:
    QPointer<VudovaModel> model_;
    StageCanvas& canvas_;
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
    hub.watch(this, {{P::focusMode, P::script, P::recording, P::graphite}, {D::editingFrame}}, [this, target] {
        if (!target)
            return;
        header_->setVisible(!target->focusMode());
        area_->place();
    });
    header_->setVisible(!model.focusMode());
}

} // namespace kestrava
