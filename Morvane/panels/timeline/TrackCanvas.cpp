#include "panels/timeline/TrackCanvas.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/NarrationButtons.h"
#include "panels/timeline/Playhead.h"
#include "panels/timeline/Ruler.h"
#include "panels/timeline/SceneHandles.h"
#include "panels/timeline/StepBlock.h"
#include "shell/Theme.h"
#include "shell/kit/Paint.h"
#include "shell/kit/RefreshHub.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr double troughRadius = 6;
constexpr double troughOpacity = 0.72;

// Whole points, as the layout places widgets.
int points(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, -1e6, 1e6)));
}

} // namespace

TrackCanvas::TrackCanvas(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    setObjectName(QStringLiteral("tracks"));
    ruler_ = new Ruler(this);
    narration_ = new NarrationButtons(model, hub, this);
    narration_->move(int(TimelineGeometry::inset), int(TimelineGeometry::band(TrackRow::voice).y));
    playhead_ = new Playhead(this);

    using P = EditorProperty;
    hub.watch(this, {{P::script, P::regions, P::voice}}, [this] { placeTracks(); });
    hub.watch(this, {{P::selectedStepID}}, [this] { restack(); });
}

StepBlock* TrackCanvas::block(const QUuid& scene) const
{
    const auto found = blocks_.find(scene);
    return found != blocks_.end() ? found->second.data() : nullptr;
}

void TrackCanvas::setSceneMenu(std::function<void(QMenu&, VudovaModel&, const QUuid&)> fill)
{
    sceneMenu_ = std::move(fill);
    for (const auto& [id, view] : blocks_)
        if (view)
            view->setMenu(sceneMenu_);
}

void TrackCanvas::placeTracks()
{
    if (!model_)
        return;
    const DemoScript& script = model_->script();
    const std::vector<double> starts = script.startTimes();
    std::map<QUuid, QPointer<StepBlock>> kept;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const DemoStep& step = script.steps[i];
        QPointer<StepBlock> view;
        if (const auto found = blocks_.find(step.id); found != blocks_.end() && found->second)
            view = found->second;
        else {
            view = new StepBlock(*model_, hub_, *this);
            view->setMenu(sceneMenu_);
            view->show();
        }
        view->place(step, i < starts.size() ? starts[i] : 0, geometry_.scale);
        kept[step.id] = view;
    }
    for (auto& [id, view] : blocks_)
        if (view && !kept.count(id))
            delete view.data();
    blocks_ = std::move(kept);
    restack();
}

void TrackCanvas::restack()
{
    StepBlock* selected = nullptr;
    for (const auto& [id, view] : blocks_) {
        if (!view)
            continue;
        view->raise();
        if (view->selected())
            selected = view;
    }
    if (selected)
        selected->raise();
    for (const auto& [id, view] : blocks_)
        if (view)
            view->handles().raise();
    narration_->raise();
    playhead_->raise();
}

void TrackCanvas::lay(const TimelineGeometry& geometry, double height)
{
    geometry_ = geometry;
    resize(points(geometry.contentWidth()), points(height));
    const TrackBand band = TimelineGeometry::band(TrackRow::ruler);
    ruler_->setGeometry(points(TimelineGeometry::inset), points(band.y), width(), points(band.height));
    ruler_->setScale(geometry.duration, geometry.scale);
    playhead_->setFixedHeight(this->height());
    placeTracks();
    if (model_)
        movePlayhead(model_->playhead());
    update();
}

void TrackCanvas::movePlayhead(double seconds)
{
    playhead_->move(points(geometry_.x(seconds) - Playhead::width / 2), 0);
    playhead_->raise();
}

void TrackCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panel());
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor trough = withOpacity(Theme::trough(), troughOpacity);
    const double length = geometry_.scale * geometry_.duration;
    for (const TrackRow row : {TrackRow::zoom, TrackRow::captions, TrackRow::voice}) {
        const TrackBand band = TimelineGeometry::band(row);
        QPainterPath path;
        path.addRoundedRect(QRectF(TimelineGeometry::inset, band.y, length, band.height), troughRadius, troughRadius);
        painter.fillPath(path, trough);
    }
}

void TrackCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    seekTo(event->position().x());
}

void TrackCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    seekTo(event->position().x());
}

void TrackCanvas::seekTo(double x)
{
    if (!model_)
        return;
    if (model_->isPlaying())
        model_->pause();
    model_->seek(geometry_.time(x));
}

} // namespace kestrava
