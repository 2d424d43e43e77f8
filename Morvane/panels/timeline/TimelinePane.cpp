#include "panels/timeline/TimelinePane.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/NarrationButtons.h"
#include "panels/timeline/TimelineGeometry.h"
#include "panels/timeline/TrackCanvas.h"
#include "panels/timeline/TrackLabels.h"
#include "panels/timeline/TransportBar.h"
#include "panels/timeline/VoiceLineEditor.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitStyle.h"
#include "shell/kit/Motion.h"
#include "shell/kit/RefreshHub.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace kestrava {

TimelinePane::TimelinePane(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , zoom_(TimelineGeometry::heldZoom(model.timelineZoom()))
    , selected_(model.selectedStepID())
{
    setObjectName(QStringLiteral("timeline"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    transport_ = new TransportBar(model, hub);
    column->addWidget(transport_);

    area_ = new QWidget;
    area_->setObjectName(QStringLiteral("trackArea"));
    auto* row = new QHBoxLayout(area_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    labels_ = new TrackLabels(model, hub);
    row->addWidget(labels_);
    row->addWidget(new Hairline(true));
    scroller_ = new QScrollArea;
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar lies over the canvas's bottom edge, below the last track, so the tracks keep their height.
    KitStyle::overlayScrollBars(*scroller_);
    scroller_->setWidgetResizable(false);
    scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroller_->viewport()->setAutoFillBackground(false);
    canvas_ = new TrackCanvas(model, hub);
    scroller_->setWidget(canvas_);
    scroller_->viewport()->installEventFilter(this);
    row->addWidget(scroller_, 1);
    top_ = new Hairline(false, area_);
    area_->installEventFilter(this);
    connect(&opening_, &QVariantAnimation::valueChanged, area_, [this](const QVariant& value) {
        const int height = static_cast<int>(std::lround(value.toDouble()));
        area_->setFixedHeight(height);
        area_->setVisible(height > 0);
    });
    column->addWidget(area_);
    column->addStretch(1);

    using P = EditorProperty;
    canvas_->narration().setLineEditor(
        [&hub](VudovaModel& model, const QUuid& step) -> QWidget* { return new VoiceLineEditor(model, hub, step); });

    hub.watch(this, {{P::script, P::timelineZoom, P::tracksOpen, P::runState, P::music, P::settings, P::recording}},
        [this] { refresh(); });
    hub.watch(this, {{P::selectedStepID}}, [this] { selectionMoved(); });
    connect(canvas_, &TrackCanvas::followEnded, this, &TimelinePane::selectionMoved);
    hub.watchPlayhead(this, [this](double seconds) { playheadMoved(seconds); });
    refresh();
}

void TimelinePane::setLineEditor(std::function<QWidget*(VudovaModel& model, const QUuid& step)> editor)
{
    canvas_->narration().setLineEditor(std::move(editor));
}

double TimelinePane::heldZoom() const
{
    return TimelineGeometry::heldZoom(model_->timelineZoom());
}

void TimelinePane::refresh()
{
    if (!model_)
        return;
    ++refreshes_;
    const VudovaModel& model = *model_;
    const double height = TimelineGeometry::trackHeight(model.music().has_value());
    const bool open = model.tracksOpen();
    // The area follows the toggle in the panel animation; a new height without a toggle applies at once.
    Motion::animate(opening_, open ? height : 0, Theme::panelMove, open_.has_value() && *open_ != open);
    open_ = open;
    area_->setAttribute(Qt::WA_TransparentForMouseEvents, !open || model.isRunning());
    canvas_->narration().setVisible(NarrationButtons::shown(model));
    layCanvas();

    const double zoom = heldZoom();
    if (zoom != zoom_) {
        zoom_ = zoom;
        centerPlayhead();
    }
}

void TimelinePane::layCanvas()
{
    if (!model_)
        return;
    QWidget* viewport = scroller_->viewport();
    const TimelineGeometry geometry(viewport->width(), model_->duration(), heldZoom());
    canvas_->lay(geometry, TimelineGeometry::trackHeight(model_->music().has_value()));
    // The range follows the new content now, so a scroll set right after is not held to the old one.
    scroller_->horizontalScrollBar()->setRange(0, std::max(0, canvas_->width() - viewport->width()));
}

void TimelinePane::centerPlayhead()
{
    if (!model_)
        return;
    const double width = scroller_->viewport()->width();
    const double offset = canvas_->geometry().centredOffset(model_->playhead(), width);
    scroller_->horizontalScrollBar()->setValue(static_cast<int>(std::lround(offset)));
}

void TimelinePane::playheadMoved(double seconds)
{
    canvas_->movePlayhead(seconds);
    if (heldZoom() > 1 && (model_->isPlaying() || model_->isRunning()))
        centerPlayhead();
}

void TimelinePane::selectionMoved()
{
    // A change during a press on the tracks is taken when it ends, against the selection from before it.
    if (!model_ || canvas_->following())
        return;
    const std::optional<QUuid> selected = model_->selectedStepID();
    if (selected == selected_)
        return;
    selected_ = selected;
    if (heldZoom() > 1 && !model_->isPlaying() && !model_->isRunning())
        centerPlayhead();
}

bool TimelinePane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    if (watched == scroller_->viewport())
        layCanvas();
    if (watched == area_) {
        top_->setGeometry(0, 0, area_->width(), 1);
        top_->raise();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrava
