/*
 * Draws a still of the export at the playhead by laying one picture of the recording between the
 * model's scene layers. The first show with a recording starts a worker read at the current
 * playhead; its result lands in frame_ and takes over from the selected step's thumbnail. Model
 * changes go through refresh(), which settles the spinner and repaints, while playhead moves only
 * repaint: the scene is drawn for the new time over the same picture. Hiding the widget cancels a
 * read still under way.
 */
#include "panels/export/ExportPreview.h"

#include "base/Worker.h"
#include "editor/VudovaModel.h"
#include "platform/media/FrameReader.h"
#include "shell/Theme.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrava {

namespace {

using P = EditorProperty;

constexpr QSize largestPicture{900, 900};

QSizeF referenceSize(AspectRatio aspect)
{
    switch (aspect) {
    case AspectRatio::portrait:
        return {540, 960};
    case AspectRatio::square:
        return {540, 540};
    case AspectRatio::landscape:
        break;
    }
    return {960, 540};
}

} // namespace

ExportPreview::ExportPreview(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    setFixedSize(336, 224);
    setAccessibleName(QStringLiteral("Export preview"));
    spinner_ = new Spinner(16, this);
    spinner_->setColour(Theme::muted);
    spinner_->move((width() - 16) / 2, (height() - 16) / 2);
    hub.watch(this,
        {P::script, P::settings, P::recording, P::regions, P::music, P::selectedStepID, P::thumbnails, P::liveEvents},
        [this] { refresh(); });
    hub.watchPlayhead(this, [this](double) { update(); });
    refresh();
}

QCoro::Task<std::optional<QImage>> ExportPreview::snapshot(Recording recording, double seconds)
{
    // Worked out before the recording is moved into the closure below. With a duration of 10, a
    // request for 12 reads at 9.95; a duration of 0.02 gives 0 rather than a negative time.
    const double at = std::min(seconds, std::max(recording.duration - 0.05, 0.0));
    auto read = [recording = std::move(recording), at](std::stop_token) -> std::optional<QImage> {
        try {
            FrameReader reader(recording.pictureAsset(), largestPicture);
            return reader.frame(std::isfinite(at) ? std::max(at, 0.0) : 0.0);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    // The closure already turns reader errors into an empty result; this handler does the same for
    // whatever the worker call itself throws.
    try {
        co_return co_await onWorker(std::stop_token{}, std::move(read));
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QRectF ExportPreview::canvas(QSizeF area, AspectRatio aspect)
{
    const QSizeF reference = referenceSize(aspect);
    // The smaller ratio keeps both sides inside the area. In 336 × 224, landscape scales by 0.35
    // to 336 × 189 at y 17.5, and portrait fits by height to 126 × 224 at x 105.
    const double scale = std::min(area.width() / reference.width(), area.height() / reference.height());
    const QSizeF size = reference * scale;
    return {QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size};
}

// Reads model_ unchecked, so callers test it first, as refresh() and paintEvent() do. A null
// thumbnail counts as none, which keeps the spinner turning.
std::optional<QImage> ExportPreview::picture() const
{
    if (frame_)
        return frame_;
    if (const std::optional<QUuid> selected = model_->selectedStepID()) {
        const auto found = model_->thumbnails().find(*selected);
        if (found != model_->thumbnails().end() && !found->second.isNull())
            return found->second;
    }
    return std::nullopt;
}

void ExportPreview::refresh()
{
    if (!model_)
        return;
    spinner_->setVisible(model_->recording() && !picture());
    update();
}

void ExportPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (read_ || !model_ || !model_->recording())
        return;
    read_ = true;
    reading_.start(
        [this, take = *model_->recording(), at = model_->playhead()](std::stop_token token) -> QCoro::Task<void> {
            std::optional<QImage> picture = co_await snapshot(take, at);
            // A result that arrives after hideEvent() cancelled is dropped, and a failed read
            // leaves the thumbnail or spinner in place.
            if (token.stop_requested() || !picture)
                co_return;
            frame_ = std::move(picture);
            refresh();
        });
}

void ExportPreview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    reading_.cancel();
}

void ExportPreview::paintEvent(QPaintEvent*)
{
    if (!model_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(rect()), 12, 12);
    p.setClipPath(outer);
    p.fillRect(rect(), Theme::trough());
    if (!model_->recording()) {
        const double side = Symbols::side(26);
        Symbols::paint(
            p, QRectF((width() - side) / 2, (height() - side) / 2, side, side), u"video.slash", Theme::muted());
        return;
    }
    const std::optional<QImage> shown = picture();
    if (!shown)
        return;
    const QRectF box = canvas(QSizeF(size()), model_->script().aspectRatio);
    const std::shared_ptr<const VudovaScene> scene = model_->scene(box.size());
    const double time = model_->playhead();
    // Moving the origin first puts the inner clip and the scene's drawing in the box's own
    // coordinates. The new clip replaces the outer one.
    p.translate(box.topLeft());
    QPainterPath inner;
    inner.addRoundedRect(QRectF(QPointF(0, 0), box.size()), 8, 8);
    p.setClipPath(inner);
    scene->drawUnderlay(p);
    scene->drawContent(*shown, time, p);
    scene->drawOverlay(time, p);
}

} // namespace kestrava
