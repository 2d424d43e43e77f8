/*
 * Draws one zoom region as a bar on the timeline and turns horizontal drags of its body or its two
 * edge strips into new start and end times. All three feed their movement into `change`, which
 * computes a span from a copy of the region taken at the first movement and sends it to the model;
 * the bar's own region changes only through `place`. `end` drops that copy and has to follow a
 * drag, or the next one would start from old times. The context menu bypasses this copy and works
 * from the region last placed.
 */
#include "panels/timeline/ZoomRegionBar.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/TimelineGeometry.h"
#include "render/CameraTrack.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Format.h"
#include "shell/kit/Paint.h"
#include "shell/kit/RefreshHub.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrava {

namespace {

constexpr double shortest = 0.3;
constexpr double nudgeStep = 0.1;
constexpr double disabledOpacity = 0.35;

} // namespace

ZoomEdge::ZoomEdge(bool leading, ZoomRegionBar& bar)
    : QWidget(&bar)
    , leading_(leading)
    , bar_(bar)
{
    setCursor(Qt::SplitHCursor);
}

void ZoomEdge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (bar_.dimmed())
        painter.setOpacity(disabledOpacity);
    QPainterPath capsule;
    // `width` is the strip's own constant 10, which hides QWidget's width(), so the capsule covers
    // x from 4 to 6.
    capsule.addRoundedRect(QRectF(width / 2.0 - 1, (height() - 11) / 2.0, 2, 11), 1, 1);
    painter.fillPath(capsule, withOpacity(Theme::zoom(), 0.45));
}

void ZoomEdge::mousePressEvent(QMouseEvent* event)
{
    // Qt's default handler ignores the press, so other buttons pass on to the bar instead of
    // starting a drag.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The canvas goes along because the strip moves with the region during the drag, so positions
    // relative to the strip would shift under the pointer.
    drag_.press(*event, *this, bar_.canvas());
}

void ZoomEdge::mouseMoveEvent(QMouseEvent* event)
{
    if (const auto change = drag_.move(*event, *this, bar_.canvas()))
        bar_.change(leading_ ? ZoomRegionBar::Part::leading : ZoomRegionBar::Part::trailing, change->translation.x());
}

void ZoomEdge::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (drag_.release(*event, *this, bar_.canvas()).dragEnded)
        bar_.end();
}

// Moving the body keeps the length and applies no limits, while an edge stops 0.3 s short of the
// other one. From a region of 2.0 to 5.0, a leading drag by +4 gives 4.7 to 5.0 and a trailing
// drag by -4 gives 2.0 to 2.3.
ZoomRegionBar::Span ZoomRegionBar::dragged(Part part, const ZoomRegion& base, double dt)
{
    switch (part) {
    case Part::body:
        return {base.start + dt, base.end + dt};
    case Part::leading: {
        double start = base.start + dt;
        // The negated test also catches NaN, which would pass a plain `start <= 0`.
        if (!(start > 0))
            start = 0;
        if (start > base.end - shortest)
            start = base.end - shortest;
        return {start, base.end};
    }
    case Part::trailing: {
        double end = base.end + dt;
        if (!(end > base.start + shortest))
            end = base.start + shortest;
        return {base.start, end};
    }
    }
    return {base.start, base.end};
}

QString ZoomRegionBar::factorText(double factor)
{
    return QString::asprintf("%.1f", factor) + QStringLiteral("×");
}

ZoomRegionBar::ZoomRegionBar(VudovaModel& model, RefreshHub& hub, QWidget& canvas)
    : QWidget(&canvas)
    , model_(&model)
    , canvas_(canvas)
{
    setCursor(Qt::OpenHandCursor);
    setToolTip(QStringLiteral("Click to frame, drag to move, drag an edge to retime"));
    // The strips are Qt children of the bar, which deletes them, so the reference they keep to it
    // needs no null check.
    leading_ = new ZoomEdge(true, *this);
    trailing_ = new ZoomEdge(false, *this);
    using P = EditorProperty;
    // A hub notice only repaints: factor and dimming are read from the model while painting, but
    // the position waits for the next `place`.
    hub.watch(this, {{P::settings, P::recording, P::exportSettings, P::script}}, [this] { refresh(); });
}

void ZoomRegionBar::place(const ZoomRegion& region, double scale)
{
    region_ = region;
    scale_ = scale;
    const TrackBand band = TimelineGeometry::band(TrackRow::zoom);
    // The bar is 2 points shorter than its time span and at least 6 points wide. At a scale of 50,
    // a region of 2.0 to 5.0 asks for 148 points, while one of 0.1 s would get 3 and is raised to
    // 6.
    setGeometry(TimelineGeometry::points(TimelineGeometry::inset + region.start * scale), int(band.y),
        TimelineGeometry::points(std::max(scale * (region.end - region.start) - 2, 6.0)), int(band.height));
    leading_->setGeometry(0, 0, ZoomEdge::width, height());
    trailing_->setGeometry(width() - ZoomEdge::width, 0, ZoomEdge::width, height());
    setAccessibleName(QStringLiteral("Zoom region from ") + Format::timecode(region.start) + QStringLiteral(" to ")
        + Format::timecode(region.end));
    update();
}

bool ZoomRegionBar::dimmed() const
{
    return model_ && !model_->settings().zoomEnabled;
}

void ZoomRegionBar::refresh()
{
    update();
}

// `translation` must be the whole distance since the press, because it is added to the origin and
// not to the last step.
void ZoomRegionBar::change(Part part, double translation)
{
    if (!model_ || model_->scriptLocked())
        return;
    // Taken on the first movement, so a plain click leaves no origin. Later calls of `place`
    // replace `region_` but not this copy, which keeps movement from being added twice.
    if (!origin_)
        origin_ = region_;
    // Points become seconds: 30 points at a scale of 60 are 0.5 s. A scale of zero or less counts
    // as 1 to avoid dividing by zero.
    const Span span = dragged(part, *origin_, translation / (scale_ > 0 ? scale_ : 1));
    update();
    model_->updateRegion(region_.id, span.start, span.end);
}

void ZoomRegionBar::end()
{
    origin_.reset();
    update();
}

void ZoomRegionBar::nudge(double startBy, double endBy)
{
    if (model_)
        model_->updateRegion(region_.id, region_.start + startBy, region_.end + endBy);
}

void ZoomRegionBar::paintEvent(QPaintEvent*)
{
    if (!model_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    if (dimmed())
        painter.setOpacity(disabledOpacity);
    const QRectF box = rect();
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    // A set origin means a drag is under way, which fills the bar more strongly.
    painter.fillPath(shape, withOpacity(Theme::zoom(), origin_ ? 0.28 : 0.16));
    painter.setPen(QPen(withOpacity(Theme::zoom(), 0.22), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-point inset keeps the 1-point outline, which is centred on its path, inside the
    // widget.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
    const QString text
        = factorText(CameraTrack::zoomScale(region_.scale, model_->settings().autoZoomScale, model_->aperture()));
    painter.setFont(Fonts::mono(11, QFont::Medium));
    painter.setPen(Theme::zoom());
    painter.drawText(box.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
}

void ZoomRegionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    drag_.press(*event, *this, canvas_);
}

void ZoomRegionBar::mouseMoveEvent(QMouseEvent* event)
{
    // `this->` is needed because the local `change` hides the method of that name.
    if (const auto change = drag_.move(*event, *this, canvas_))
        this->change(Part::body, change->translation.x());
}

void ZoomRegionBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const TrackGesture::Release release = drag_.release(*event, *this, canvas_);
    if (release.dragEnded)
        end();
    else if (release.click && model_)
        model_->beginFraming(region_);
}

void ZoomRegionBar::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    fillMenu(menu);
    menu.exec(event->globalPos());
}

void ZoomRegionBar::fillMenu(QMenu& menu)
{
    menu.clear();
    // The first two entries act on the region as it was when the menu was filled; the others read
    // `region_` when they are chosen.
    const ZoomRegion region = region_;
    QPointer<VudovaModel> model = model_;
    menu.addAction(QStringLiteral("Frame Zoom…"), this, [model, region] {
        if (model)
            model->beginFraming(region);
    });
    menu.addAction(QStringLiteral("Remove Zoom"), this, [model, id = region.id] {
        if (model)
            model->removeZoom(id);
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Move earlier by 0.1s"), this, [this] { nudge(-nudgeStep, -nudgeStep); });
    menu.addAction(QStringLiteral("Move later by 0.1s"), this, [this] { nudge(nudgeStep, nudgeStep); });
    menu.addAction(QStringLiteral("Shorten by 0.1s"), this, [this] {
        if (model_)
            model_->updateRegion(region_.id, region_.start, std::min(region_.end - nudgeStep, model_->duration()));
    });
    // The end is capped at the model's duration: with a duration of 10, an end of 9.95 becomes 10
    // and not 10.05.
    menu.addAction(QStringLiteral("Extend by 0.1s"), this, [this] {
        if (model_)
            model_->updateRegion(region_.id, region_.start, std::min(region_.end + nudgeStep, model_->duration()));
    });
}

} // namespace kestrava
