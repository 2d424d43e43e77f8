/*
 * Keeps a set of child widgets in step with the editor's model and playhead, so that the targets
 * lie over what they edit on the canvas. A change of the watched state or of the size goes through
 * refresh(), which drops the cached scene; a playhead tick goes straight to place(), which reuses
 * it. place() matches effects to handles by id, notes whether a drag sits on a centre line, and
 * ends in remask(), which must see the final geometry, visibility and guides. paintEvent() draws
 * nothing but those guides.
 */
#include "panels/style/CanvasEditing.h"

#include "editor/VudovaModel.h"
#include "panels/style/CanvasGeometry.h"
#include "panels/style/EffectChoices.h"
#include "panels/style/EffectTarget.h"
#include "panels/style/FrameTarget.h"
#include "render/VudovaScene.h"
#include "shell/Theme.h"
#include "shell/kit/RefreshHub.h"

#include <QPainter>

namespace kestrava {

namespace {

using P = EditorProperty;

QRect outward(const QRectF& rect)
{
    return rect.toAlignedRect();
}

} // namespace

CanvasEditing::CanvasEditing(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    setObjectName(QStringLiteral("canvasEditing"));
    frame_ = new FrameTarget(model, this);
    frame_->hide();
    hub.watch(this,
        {{P::script, P::settings, P::recording, P::regions, P::selectedStepID, P::activeEffectID, P::framingRegionID,
             P::showEffects, P::isPlaying, P::focusMode, P::showExport, P::didStartEditing, P::inspectorOpen, P::mode,
             P::liveEvents},
            {EditorDerived::scriptLocked, EditorDerived::editingFrame}},
        [this] { refresh(); });
    hub.watchPlayhead(this, [this](double) { place(); });
}

EffectTarget* CanvasEditing::handle(const QUuid& id) const
{
    const auto found = handles_.find(id);
    return found == handles_.end() ? nullptr : found->second;
}

FrameTarget* CanvasEditing::frame() const
{
    // Asks for the frame's own shown state relative to the layer, so the answer holds even while
    // the window itself is not on screen.
    return frame_->isVisibleTo(this) ? frame_ : nullptr;
}

void CanvasEditing::resizeEvent(QResizeEvent*)
{
    refresh();
}

void CanvasEditing::refresh()
{
    // An edit of the script leaves the canvas size as it is, so place() alone would go on using
    // the old scene.
    scene_.reset();
    place();
}

void CanvasEditing::place()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const CanvasGeometry::Shows shows = CanvasGeometry::shows(CanvasGeometry::gate(model));
    const QSizeF canvas = size();
    std::map<QUuid, EffectTarget*> kept;
    bool dragging = false;
    if (shows != CanvasGeometry::Shows::nothing && !canvas.isEmpty()) {
        if (!scene_ || scene_->canvas() != canvas)
            scene_ = model.stageScene(canvas);
        const VudovaScene* scene = scene_.get();
        if (shows == CanvasGeometry::Shows::frame) {
            const QRectF content = scene->contentRect();
            frame_->setGeometry(outward(content));
            // The dereference holds because shows() gives `frame` only when gate() found a value
            // in editingFrame().
            frame_->present(*model.editingFrame());
        } else if (const std::optional<std::size_t> at = EffectChoices::step(model.script(), model.selectedStepID())) {
            const DemoStep& step = model.script().steps[*at];
            const double start = model.script().startTimes().at(*at);
            const std::optional<std::size_t> selected = EffectChoices::shown(step, model.activeEffectID());
            for (std::size_t i = 0; i < step.effects.size(); ++i) {
                const StepEffect& effect = step.effects[i];
                const std::optional<double> progress
                    = EffectCue::place(effect, start, step.duration).progress(model.playhead());
                // An effect without progress at this playhead is skipped, which leaves its old
                // handle in handles_ for the removal below.
                if (!progress)
                    continue;
                EffectTarget* target = handle(effect.id);
                if (!target) {
                    target = new EffectTarget(*model_, step.id, this);
                    // Starting or ending a drag places again at once, so the guides don't wait for
                    // a model change.
                    connect(target, &EffectTarget::draggingChanged, this, [this] { place(); });
                    target->show();
                }
                // Taken out of the old map, so that what remains there after the loop is just the
                // handles to remove.
                handles_.erase(effect.id);
                target->present(effect, canvas, selected == i);
                target->setGeometry(outward(CanvasGeometry::handle(scene->effectFrame(effect, *progress))));
                // Raised in list order, so a later effect's handle lies above an earlier one's
                // where they overlap.
                target->raise();
                kept[effect.id] = target;
                if (target->dragging()) {
                    dragging = true;
                    // Exact comparison works here because CanvasGeometry::dragged() returns
                    // exactly 0.5 within its snap distance.
                    vertical_ = effect.x == 0.5;
                    horizontal_ = effect.y == 0.5;
                }
            }
        }
    }
    // A handle that leaves takes its drag with it.
    for (const auto& [id, target] : handles_) {
        // Hidden at once but deleted later, since place() can run inside a target's own
        // draggingChanged signal.
        target->hide();
        target->deleteLater();
    }
    handles_ = std::move(kept);
    if (!dragging)
        vertical_ = horizontal_ = false;
    frame_->setVisible(shows == CanvasGeometry::Shows::frame);
    remask();
    update();
}

void CanvasEditing::remask()
{
    QRegion region;
    if (frame_->isVisibleTo(this))
        region += frame_->geometry();
    for (const auto& [id, target] : handles_)
        region += target->geometry();
    // The mask clips painting as well as the pointer, so a guide must be part of it to be seen.
    if (vertical_)
        region += QRect(width() / 2, 0, 1, height());
    if (horizontal_)
        region += QRect(0, height() / 2, width(), 1);
    // An empty mask would be no mask at all: with no target the layer lets the pointer through. It stays shown,
    // so that it keeps following the model.
    setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
    if (region.isEmpty())
        clearMask();
    else
        setMask(region);
}

void CanvasEditing::paintEvent(QPaintEvent*)
{
    if (!vertical_ && !horizontal_)
        return;
    QPainter p(this);
    if (vertical_)
        p.fillRect(QRectF(width() / 2.0, 0, 1, height()), Theme::playhead());
    if (horizontal_)
        p.fillRect(QRectF(0, height() / 2.0, width(), 1), Theme::playhead());
}

} // namespace kestrava
