#include "panels/timeline/TrackCanvas.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/CaptionPill.h"
#include "panels/timeline/MicrophoneTrack.h"
#include "panels/timeline/MusicLane.h"
#include "panels/timeline/NarrationButtons.h"
#include "panels/timeline/Playhead.h"
#include "panels/timeline/Ruler.h"
#include "panels/timeline/SceneHandles.h"
#include "panels/timeline/StepBlock.h"
#include "panels/timeline/VoiceLine.h"
#include "panels/timeline/VoiceLineEditor.h"
#include "panels/timeline/ZoomRegionBar.h"
#include "shell/Theme.h"
#include "shell/kit/Paint.h"
#include "shell/kit/RefreshHub.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <set>

namespace kestrava {

namespace {

constexpr double troughRadius = 6;
constexpr double troughOpacity = 0.72;

template <typename View> View* found(const std::map<QUuid, QPointer<View>>& views, const QUuid& id)
{
    const auto view = views.find(id);
    return view != views.end() ? view->second.data() : nullptr;
}

template <typename View> void raiseAll(const std::map<QUuid, QPointer<View>>& views)
{
    for (const auto& [id, view] : views)
        if (view)
            view->raise();
}

// Keeps the views of `wanted` (ids in order), making the missing ones with `make` and removing the others; each
// kept view is given its item by `place`. Returns whether a view was made or removed.
template <typename View, typename Item, typename Make, typename Place>
bool reconcile(
    std::map<QUuid, QPointer<View>>& views, const std::vector<std::pair<QUuid, Item>>& wanted, Make make, Place place)
{
    bool changed = false;
    for (const auto& [id, item] : wanted) {
        QPointer<View>& view = views[id];
        if (!view) {
            view = make();
            view->show();
            changed = true;
        }
        place(*view, item);
    }
    // Every wanted id is in the map now, so a map of the same size holds nothing else.
    if (views.size() == wanted.size())
        return changed;
    std::set<QUuid> kept;
    for (const auto& [id, item] : wanted)
        kept.insert(id);
    std::erase_if(views, [&kept](const auto& entry) {
        if (kept.count(entry.first))
            return false;
        delete entry.second.data();
        return true;
    });
    return true;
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

    // The pane lays the canvas first in the same refresh when the script or the zoom changed: the tracks placed
    // then are up to date until the model's next notice.
    connect(&model, &VudovaModel::notified, this, [this] { placed_ = false; });
    using P = EditorProperty;
    hub.watch(this, {{P::script, P::regions, P::voice, P::settings, P::recording, P::music}}, [this] {
        if (!placed_)
            placeTracks();
    });
    hub.watch(this, {{P::selectedStepID}}, [this] { restack(); });
}

TrackCanvas::~TrackCanvas() = default;

MicrophoneTrack* TrackCanvas::microphone() const
{
    return microphone_;
}

MusicLane* TrackCanvas::music() const
{
    return music_;
}

StepBlock* TrackCanvas::block(const QUuid& scene) const
{
    return found(blocks_, scene);
}

ZoomRegionBar* TrackCanvas::bar(const QUuid& region) const
{
    return found(bars_, region);
}

CaptionPill* TrackCanvas::pill(const QUuid& scene) const
{
    return found(pills_, scene);
}

VoiceLine* TrackCanvas::line(const QUuid& scene) const
{
    return found(lines_, scene);
}

void TrackCanvas::setSceneMenu(std::function<void(QMenu&, VudovaModel&, const QUuid&)> fill)
{
    sceneMenu_ = std::move(fill);
    for (const auto& [id, view] : blocks_)
        if (view)
            view->setMenu(sceneMenu_);
}

void TrackCanvas::setCaptionEditor(CaptionEditor editor)
{
    captionEditor_ = std::move(editor);
    for (const auto& [id, view] : pills_)
        if (view)
            view->setEditor(captionEditor_);
}

void TrackCanvas::placeTracks()
{
    if (!model_)
        return;
    VudovaModel& model = *model_;
    const double scale = geometry_.scale;
    const DemoScript& script = model.script();
    const std::vector<double> starts = script.startTimes();
    using Scene = std::pair<const DemoStep*, double>;
    std::vector<std::pair<QUuid, Scene>> scenes;
    std::vector<std::pair<QUuid, Scene>> captioned;
    std::vector<std::pair<QUuid, Scene>> narrated;
    const bool microphone = model.usingMic() && model.recording() && model.recording()->microphone;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const Scene scene{&script.steps[i], i < starts.size() ? starts[i] : 0};
        scenes.emplace_back(script.steps[i].id, scene);
        if (script.steps[i].caption && !script.steps[i].caption->isEmpty())
            captioned.emplace_back(script.steps[i].id, scene);
        if (script.steps[i].narration && !microphone)
            narrated.emplace_back(script.steps[i].id, scene);
    }
    bool changed = reconcile(
        blocks_, scenes,
        [&] {
            auto* view = new StepBlock(model, hub_, *this);
            view->setMenu(sceneMenu_);
            return view;
        },
        [scale](StepBlock& view, const Scene& scene) { view.place(*scene.first, scene.second, scale); });
    std::vector<std::pair<QUuid, ZoomRegion>> regions;
    for (const ZoomRegion& region : model.regions())
        regions.emplace_back(region.id, region);
    changed |= reconcile(
        bars_, regions, [&] { return new ZoomRegionBar(model, hub_, *this); },
        [scale](ZoomRegionBar& view, const ZoomRegion& region) { view.place(region, scale); });
    changed |= reconcile(
        pills_, captioned,
        [&] {
            auto* view = new CaptionPill(model, hub_, *this);
            view->setEditor(captionEditor_);
            return view;
        },
        [scale](CaptionPill& view, const Scene& scene) { view.place(*scene.first, scene.second, scale); });
    changed |= reconcile(
        lines_, narrated,
        [&] {
            auto* view = new VoiceLine(model, hub_, *this);
            view->setEditor(
                [](VudovaModel& m, RefreshHub& h, const QUuid& id) { return new VoiceLineEditor(m, h, id); });
            return view;
        },
        [scale, conflicts = model.voiceConflicts()](VoiceLine& view, const Scene& scene) {
            view.place(*scene.first, scene.second, scale, conflicts.count(scene.first->id) > 0);
        });
    if (microphone && !microphone_) {
        microphone_ = new MicrophoneTrack(model, hub_, *this);
        microphone_->show();
        changed = true;
    } else if (!microphone && microphone_) {
        delete microphone_.data();
    }
    if (microphone_)
        microphone_->place(scale);
    if (model.music() && !music_) {
        music_ = new MusicLane(model, *this);
        music_->show();
        changed = true;
    } else if (!model.music() && music_) {
        delete music_.data();
    }
    if (music_)
        music_->place(scale);
    placed_ = true;
    if (changed)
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
    raiseAll(bars_);
    raiseAll(pills_);
    raiseAll(lines_);
    narration_->raise();
    if (music_)
        music_->raise();
    playhead_->raise();
}

void TrackCanvas::lay(const TimelineGeometry& geometry, double height)
{
    geometry_ = geometry;
    resize(TimelineGeometry::points(geometry.contentWidth()), TimelineGeometry::points(height));
    const TrackBand band = TimelineGeometry::band(TrackRow::ruler);
    ruler_->setGeometry(TimelineGeometry::points(TimelineGeometry::inset), TimelineGeometry::points(band.y), width(),
        TimelineGeometry::points(band.height));
    ruler_->setScale(geometry.duration, geometry.scale);
    playhead_->setFixedHeight(this->height());
    placeTracks();
    if (model_)
        movePlayhead(model_->playhead());
    update();
}

void TrackCanvas::movePlayhead(double seconds)
{
    playhead_->move(TimelineGeometry::points(geometry_.x(seconds) - Playhead::width / 2), 0);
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
    if (const auto change = seek_.press(*event, *this, *this))
        seekTo(change->location.x());
}

void TrackCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (const auto change = seek_.move(*event, *this, *this))
        seekTo(change->location.x());
}

void TrackCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    seek_.release(*event, *this, *this);
}

void TrackCanvas::follow(const QWidget& view)
{
    follower_ = &view;
}

void TrackCanvas::unfollow()
{
    follower_ = nullptr;
    // Queued, so that the view's release acts on the model first.
    QMetaObject::invokeMethod(this, &TrackCanvas::followEnded, Qt::QueuedConnection);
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
