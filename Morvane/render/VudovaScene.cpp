/*
 * Lays out a recorded page inside a framed window card on a canvas and paints it as underlay,
 * content and overlay for a given time. The constructor settles viewport, camera, cursor, effect
 * and caption cues and then the window, in that order, because the window is cut to the camera's
 * aperture. The draw methods are const and derive a frame from the time alone, so the camera state
 * at that time decides both where the page lands and where pointer and ripples sit on it.
 * pageCover(), framesPageAlike() and overlayChange() answer which pixels are covered or may
 * change, and they repeat the geometry of the draw methods, so a change to one side has to be
 * carried to the other.
 */
#include "render/VudovaScene.h"

#include "model/FrameSizing.h"
#include "render/Backdrop.h"
#include "render/BilinearScale.h"
#include "render/Easing.h"
#include "render/FilmFrame.h"
#include "render/FilmTitle.h"
#include "render/Painting.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace kestrava {

namespace {

// A capture's name wins over the URL. The prefix test accepts both http and https, and the host is
// taken in its encoded ASCII form; a web address without a host gets a general label, and other
// schemes get the fixed last one.
QString urlLabelFor(const DemoScript& script)
{
    if (script.capture)
        return script.capture->name;
    if (script.url.scheme().startsWith(QLatin1String("http"))) {
        const QString host = script.url.host(QUrl::FullyEncoded);
        return host.isEmpty() ? QStringLiteral("Website") : host;
    }
    return QStringLiteral("Velmora");
}

// A zero width or height must not become the viewport, because layoutWindow() and placed() divide
// by it.
bool positive(QSizeF size) { return size.width() > 0 && size.height() > 0; }

} // namespace

QSizeF VudovaScene::referenceViewport(AspectRatio aspect)
{
    switch (aspect) {
    case AspectRatio::landscape: return {1440, 810};
    case AspectRatio::portrait: return {450, 800};
    case AspectRatio::square: return {1080, 1000};
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can still warn when a new format is added without a case.
    return {1440, 810};
}

// The order of the body matters: viewport_ feeds the aperture and the camera, camera_.aperture()
// feeds layoutWindow(), and window_ feeds the card's outline. unit(), barHeight() and cardRadius()
// read only canvas_ and settings_, which the initialiser list has already set.
VudovaScene::VudovaScene(const DemoScript& script, const VudovaSettings& settings,
    const std::optional<Recording>& recording, const std::vector<ZoomRegion>& regions, QSizeF canvas,
    bool showWatermark, std::vector<InteractionEvent> liveEvents, const std::vector<double>& accents)
    : canvas_(canvas)
    , settings_(settings)
    , backdrop_(script.backdropPreset)
    , urlLabel_(urlLabelFor(script))
    , showWatermark_(showWatermark)
{
    const QSizeF reference = referenceViewport(script.aspectRatio);
    // A take without a usable size is laid out like the format it was made for.
    viewport_ = recording && positive(recording->viewport) ? recording->viewport : reference;
    // The live events count only when there is no recording. The list is a copy of its own, so it
    // can be handed on to the cursor further down.
    std::vector<InteractionEvent> events = recording ? recording->events : std::move(liveEvents);
    if (recording) {
        // A film plan exists only for a recording, and make() may still yield none, hence the test
        // before its style is read. A film style that brings its own backdrop replaces the
        // script's preset.
        film_ = FilmTimeline::make(settings.film, script, recording->events, settings.captionsEnabled, accents);
        if (film_ && film_->style.useBackdrop)
            backdrop_ = Backdrop::forTemplate(film_->style.filmTemplate);
    }

    // The qualified name is needed: the new variable is already in scope in its own initialiser
    // and would hide the function.
    const QSizeF aperture = kestrava::aperture(settings.sizing, viewport_, reference);
    if (settings.zoomEnabled)
        camera_ = CameraTrack(regions, settings.autoZoomScale, settings.springSpeed, aperture,
            settings.followCursor ? events : std::vector<InteractionEvent>{}, viewport_);
    else
        camera_ = CameraTrack({}, settings.autoZoomScale, settings.springSpeed, aperture, {}, viewport_);
    if (film_ && settings.zoomEnabled)
        camera_.followDirection(*film_);
    // This moves the events away, so it has to stay after the camera has read them. With the
    // cursor off, cursor_ keeps its default state.
    if (settings.showCursor)
        cursor_ = CursorTrack(std::move(events));

    const std::vector<double> starts = script.startTimes();
    for (size_t i = 0; i < script.steps.size(); ++i) {
        const DemoStep& step = script.steps[i];
        for (const StepEffect& effect : step.effects)
            effects_.push_back(EffectCue::place(effect, starts[i], step.duration));
    }
    // Steps that follow one another with the same caption share one cue, so the text does not fade
    // out and in between them. Steps at 0 and 2 lasting 2 and 3 with equal text become one cue
    // from 0 to 5. A step without a caption between them leaves a gap between end and start, and a
    // second cue begins.
    if (settings.captionsEnabled)
        for (size_t i = 0; i < script.steps.size(); ++i) {
            const DemoStep& step = script.steps[i];
            if (!step.caption || step.caption->isEmpty())
                continue;
            if (!captions_.empty() && captions_.back().text == *step.caption
                && std::abs(captions_.back().end - starts[i]) <= 0.001)
                captions_.back().end += step.duration;
            else
                captions_.push_back({starts[i], starts[i] + step.duration, *step.caption});
        }
    window_ = layoutWindow();
    // The line is one drawing unit wide but at least half a pixel, so it stays visible on small
    // canvases: 1.5 on 1920 by 1080, and 0.5 instead of 0.33 on 320 by 240.
    const QPen outline(QColor::fromRgbF(1, 1, 1, 0.08f), std::max(unit(), 0.5));
    cardOutline_ = paint::StrokeStrips(
        window_, cardRadius(), outline, QSize(int(canvas_.width()), int(canvas_.height())));
}

double VudovaScene::unit() const { return std::min(canvas_.width(), canvas_.height()) / 720; }

// Without a browser frame the bar takes no room and the page fills the whole card; otherwise it is
// 48 high on a 1080 canvas, and fractional on sizes where the unit does not divide evenly.
double VudovaScene::barHeight() const { return settings_.frame == BrowserFrame::none ? 0 : 32 * unit(); }

// Passes the present aperture on, because window_ and cardOutline_ were laid out from it and are
// not computed again here. This changes the scene, so it must be done before other threads draw
// from it.
void VudovaScene::holdCamera()
{
    camera_ = CameraTrack({}, settings_.autoZoomScale, settings_.springSpeed, camera_.aperture(), {}, viewport_);
}

// The window, its outline, the backdrop and the watermark flag stay as the constructor left them.
// Like holdCamera(), it must run before the scene is shared between threads.
void VudovaScene::bareFrame()
{
    film_.reset();
    holdCamera();
    cursor_ = CursorTrack();
    captions_.clear();
    effects_.clear();
}

// Fits the card to the canvas width first and falls back to the height if that is too tall. The
// padding is the sum of both sides, and k is the page's height for a width of 1. With canvas 1920
// by 1080, viewport 1440 by 810, a full aperture, canvasPadding 40 and a bar, u is 1.5, padding
// 120, bar 48 and k 0.5625. A width of 1800 would need a height of 1060.5, more than the 960 left,
// so the width becomes 912 / 0.5625 = 1621.33 and the height 960.
QRectF VudovaScene::layoutWindow() const
{
    const double u = unit();
    const double padding = settings_.canvasPadding * u * 2;
    const double bar = barHeight();
    const QSizeF aperture = camera_.aperture();
    const double k = (viewport_.height() * aperture.height()) / (viewport_.width() * aperture.width());
    double width = canvas_.width() - padding;
    double height = bar + width * k;
    if (canvas_.height() - padding < height) {
        width = (canvas_.height() - padding - bar) / k;
        height = bar + k * width;
    }
    const double x = (canvas_.width() - width) / 2;
    const double y = (canvas_.height() - height) / 2;
    // Whole points, rounded outwards.
    const double left = std::floor(x);
    // Right and bottom are rounded up from the unrounded edges, not from the rounded size. In the
    // example above, 149.33 to 1770.67 becomes 149 to 1771, a width of 1622.
    const double top = std::floor(y);
    return {left, top, std::ceil(x + width) - left, std::ceil(y + height) - top};
}

QRectF VudovaScene::contentRect() const
{
    const double bar = barHeight();
    return {window_.x(), window_.y() + bar, window_.width(), window_.height() - bar};
}

double VudovaScene::cardRadius() const { return settings_.cornerRadius * unit(); }

QPainterPath VudovaScene::cardPath() const { return paint::roundedRect(window_, cardRadius()); }

void VudovaScene::drawUnderlay(QPainter& painter) const
{
    const double u = unit();
    Backdrop::draw(backdrop_, painter, QRectF(QPointF(0, 0), canvas_));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow is weaker on a light backdrop, where the same black would stand out more. The
    // card is filled before the chrome, which is painted on top of it.
    paint::fill(painter, cardPath(), paint::rgb(28, 28, 34),
        paint::Shadow{QColor::fromRgbF(0, 0, 0, isLight(backdrop_) ? 0.28f : 0.6f), 48 * u, 0, 18 * u});
    painter.restore();
    drawChrome(painter);
}

namespace {

// Bilinear sampling skips pixels below half size, so large frames are first filtered down.
QImage filteredFor(const QImage& frame, const QRectF& target)
{
    QImage source = frame;
    // Halves only while the target is under half the source in both directions, leaving the last
    // step to the bilinear draw. A 2880 by 1620 frame for a 600 by 337.5 target goes to 1440 by
    // 810 and then 720 by 405, where it stops. The checks against 1 keep the integer halving from
    // reaching zero.
    while (target.width() < source.width() / 2.0 && target.height() < source.height() / 2.0 && source.width() > 1
        && source.height() > 1)
        source = source.scaled(source.width() / 2, source.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return source;
}

} // namespace

void VudovaScene::drawContent(const QImage& frame, double time, QPainter& painter) const
{
    if (frame.isNull())
        return;
    const QRectF target = camera_.state(time).imageRect(contentRect());
    const QImage source = filteredFor(frame, target);
    // pageCover() counts in canvas pixels, which match device pixels only under an identity
    // transform. Otherwise the empty region makes drawPageEdges() paint the whole page through the
    // card's path.
    if (!painter.deviceTransform().isIdentity()) {
        drawPageEdges(source, target, QRegion(), painter);
        return;
    }
    // Whole pixels inside the card take the picture directly, which draws twice as fast as a brush; only the
    // rest goes through the card's outline.
    const QRegion cover = pageCover(time);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRegion(cover, Qt::IntersectClip);
    painter.drawImage(target, source);
    // The clip must be dropped before the edges are drawn: they are clipped to everything outside
    // `cover`, and intersecting both would leave nothing to paint.
    painter.restore();
    drawPageEdges(source, target, cover, painter);
}

// Writes the covered pixels straight into the image and uses a painter only for the rest. Formats
// that scaleBilinear() does not take go through the painter overload instead. The painter is
// opened after the direct write, so that it is not active on the image meanwhile.
void VudovaScene::drawContent(const QImage& frame, double time, QImage& canvas) const
{
    if (frame.isNull())
        return;
    if (!paint::scalesBilinear(frame, canvas)) {
        QPainter painter(&canvas);
        drawContent(frame, time, painter);
        return;
    }
    const QRectF target = camera_.state(time).imageRect(contentRect());
    const QImage source = filteredFor(frame, target);
    const QRegion cover = pageCover(time);
    paint::scaleBilinear(source, target, cover, canvas);
    QPainter painter(&canvas);
    drawPageEdges(source, target, cover, painter);
}

// The page outside `done` is filled through the rounded card so that its corners are smooth.
void VudovaScene::drawPageEdges(
    const QImage& source, const QRectF& target, const QRegion& done, QPainter& painter) const
{
    QBrush page(source);
    // Scales first and then moves, so that source pixel (0, 0) lands on the target's top left. The
    // source may have been halved, so the factor comes from its present size: 720 wide into 1440
    // gives 2.
    page.setTransform(QTransform::fromScale(target.width() / source.width(), target.height() / source.height())
        * QTransform::fromTranslate(target.x(), target.y()));
    const QRectF content = contentRect();
    QPainterPath area;
    area.addRect(content);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The content is rounded outwards, so that partly covered pixels along a fractional edge are
    // still painted. An empty `done` sets no clip.
    if (!done.isEmpty())
        painter.setClipRegion(QRegion(content.toAlignedRect()) - done, Qt::IntersectClip);
    // The intersection keeps the page out of the browser bar: with a bar, the page's upper corners
    // are square and only the lower ones follow the card's rounding.
    painter.fillPath(cardPath().intersected(area), page);
    painter.restore();
}

bool VudovaScene::withinCard(const QRectF& area) const
{
    // No marks means nothing to cut, so no clip is needed.
    if (area.isEmpty())
        return true;
    const QRectF content = contentRect();
    // The whole pixels beside the rounded corners, as pageCover() takes them.
    const double corner = std::ceil(cardRadius()) + 1;
    // The area must fit wholly into one of two crossing bands, one short of the corners at the
    // sides, the other at top and bottom. An area that avoids the corners but fits neither band
    // gives false, which costs a clip path but does not change the picture.
    return (content & window_.adjusted(corner, 0, -corner, 0)).contains(area)
        || (content & window_.adjusted(0, corner, 0, -corner)).contains(area);
}

QRegion VudovaScene::pageCover(double time) const
{
    const QRectF content = contentRect();
    const QRectF page = camera_.state(time).imageRect(content) & content;
    // Rounds inwards to pixels the page covers fully. QRect's second point is inclusive, hence the
    // -1: a page from 10.3 to 100.7 takes columns 11 to 99.
    const QRect inner(QPoint(int(std::ceil(page.left())), int(std::ceil(page.top()))),
        QPoint(int(std::floor(page.right())) - 1, int(std::floor(page.bottom())) - 1));
    if (inner.isEmpty())
        return {};
    const int corner = int(std::ceil(cardRadius()));
    // The union of the two bands is a cross that leaves out a square at each corner. If the page
    // is narrower or lower than two corners, the band concerned is empty and adds nothing.
    return QRegion(inner.adjusted(corner, 0, -corner, 0)) | QRegion(inner.adjusted(0, corner, 0, -corner));
}

// What the pointer and its click ripples look like at one time, in canvas points.
struct VudovaScene::PointerMarks {
    struct Ripple {
        QPointF at;
        double radius = 0;
        double progress = 0;
        bool operator==(const Ripple&) const = default;
    };
    struct Pointer {
        QPointF at;
        double size = 0;
        bool operator==(const Pointer&) const = default;
    };
    // The pointer's drawing unit: ripple outlines are 1.2 of it wide.
    double scale = 0;
    std::vector<Ripple> ripples;
    std::optional<Pointer> pointer;

    // Compares exactly, so the slightest move counts as a change. The scale takes part too: while
    // the camera zooms with no marks shown, two states differ, but their bounds are empty and add
    // nothing to overlayChange().
    bool operator==(const PointerMarks&) const = default;

    // Where they may paint, shadows and outlines included.
    QRectF bounds() const
    {
        QRectF area;
        for (const Ripple& ripple : ripples) {
            // The outline is centred on the circle, so only half its width lies outside; the rest
            // and the extra pixel are slack for antialiasing.
            const double reach = ripple.radius + 1.2 * scale + 1;
            area |= QRectF(ripple.at - QPointF(reach, reach), ripple.at + QPointF(reach, reach));
        }
        if (pointer) {
            // The arrow's extent, then its blurred, dropped shadow and its outline.
            const double k = pointer->size;
            // 12.2 and 19.8 are the largest coordinates of the arrow in drawOverlay(), and the
            // reach has to hold its shadow (3k blur, 1.5k drop) and its 1.3k outline. If those
            // grow there, this must grow too, or overlayChange() reports too small an area.
            const double reach = 6.5 * k + 4;
            area |= QRectF(pointer->at, QSizeF(12.2 * k, 19.8 * k)).adjusted(-reach, -reach, reach, reach);
        }
        return area;
    }
};

namespace {

// A shown caption's opacity at `t`; none outside its cue.
std::optional<double> captionOpacity(const CaptionCue& cue, double t)
{
    if (!(cue.start <= t && t < cue.end))
        return std::nullopt;
    // Fades in over the first 0.25 and out over the last 0.25. A cue from 2 to 5 has 0.4 at 2.1
    // and at 4.9, and 1 between 2.25 and 4.75. A cue shorter than 0.5 never gets to 1: one of 0.4
    // peaks at 0.8. At the very start the result is 0, not none.
    return std::min({1.0, 4 * (t - cue.start), 4 * (cue.end - t)});
}

} // namespace

QPointF VudovaScene::placed(QPointF page, const CameraState& state) const
{
    // The camera maps fractions of the page, not page points: (720, 405) in a 1440 by 810 viewport
    // goes in as (0.5, 0.5).
    return state.map(QPointF(page.x() / viewport_.width(), page.y() / viewport_.height()), contentRect());
}

// Used by both drawOverlay() and overlayChange(), so that what is drawn and what is reported as
// changed agree. `locate` turns a page point into a canvas point, and marks for which it gives
// none are left out.
VudovaScene::PointerMarks VudovaScene::pointerMarks(double t, const CameraState& state,
    const std::function<std::optional<QPointF>(QPointF)>& locate, double depth) const
{
    PointerMarks marks;
    // The marks grow with the square root of the zoom: at a camera scale of 4 the pointer is twice
    // as large, not four times.
    marks.scale = depth * unit() * settings_.cursorSize * std::sqrt(state.scale);
    const double c = marks.scale;
    if (settings_.clickRipple)
        for (const CursorTrack::Ripple& ripple : cursor_.ripples(t))
            if (const auto at = locate(ripple.point))
                marks.ripples.push_back({*at, c * (6 + 26 * easeOutCubic(ripple.progress)), ripple.progress});
    const auto pointer = cursor_.position(t, settings_.smoothFollow);
    if (const auto at = pointer ? locate(*pointer) : std::nullopt)
        marks.pointer = PointerMarks::Pointer{*at, c * 1.25 * cursor_.pressScale(t)};
    return marks;
}

void VudovaScene::drawOverlay(double t, QPainter& painter) const
{
    const QRectF content = contentRect();
    const CameraState state = camera_.state(t);

    std::optional<FilmFrame> frame;
    if (film_)
        frame.emplace(*this, *film_, t);
    // Where a page point is drawn; none when a film's panels do not show it.
    const auto locate = [&](QPointF page) -> std::optional<QPointF> {
        // A film's project() takes points relative to the window, and only those within the page
        // area are passed on to it.
        const QPointF at = placed(page, state);
        if (!frame)
            return at;
        if (!content.contains(at))
            return std::nullopt;
        return frame->project(at - window_.topLeft());
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    double depth = 1;
    if (frame) {
        painter.setOpacity(frame->pointerOpacity);
        if (frame->surfaces.empty() || !frame->surfaces.back().raised) {
            const FilmSurface& live = frame->surfaces.at(size_t(frame->primary));
            const double bar = barHeight();
            QPolygonF panel;
            // The corners are relative to the window, so the page starts at the bar's height and
            // ends at the window's. Projecting all four gives the page's outline as the film shows
            // it, and the marks are cut to that.
            for (const QPointF corner : {QPointF(0, bar), QPointF(content.width(), bar),
                     QPointF(content.width(), window_.height()), QPointF(0, window_.height())})
                panel << frame->project(live.world(corner));
            QPainterPath clip;
            clip.addPolygon(panel);
            clip.closeSubpath();
            painter.setClipPath(clip, Qt::IntersectClip);
        }
        if (!frame->surfaces.empty()) {
            const FilmVector subject = frame->surfaces.back().world(frame->subject);
            // Nearer subjects get larger marks, within limits: a focal length of 1000 gives 1.25
            // at a depth of 800, while a depth of 500 would give 2 and is held at 1.5.
            depth = std::clamp(frame->focal / subject.z, 0.65, 1.5);
        }
    }
    const PointerMarks marks = pointerMarks(t, state, locate, depth);
    // Only marks that reach the card's rounded corners or leave the page are cut by its outline; a clip path costs a
    // mask of the card on every frame.
    if (!frame && !withinCard(marks.bounds())) {
        painter.setClipPath(cardPath(), Qt::IntersectClip);
        painter.setClipRect(content, Qt::IntersectClip);
    }
    const double c = marks.scale;
    for (const PointerMarks::Ripple& ripple : marks.ripples) {
        const double q = ripple.progress;
        QPainterPath circle;
        circle.addEllipse(ripple.at, ripple.radius, ripple.radius);
        // Fill and outline fade as the ripple spreads: halfway through, their opacities are 0.14
        // and 0.15.
        painter.fillPath(circle, QColor::fromRgbF(1, 1, 1, float((1 - q) * 0.28)));
        painter.strokePath(circle, QPen(QColor::fromRgbF(0, 0, 0, float((1 - q) * 0.3)), 1.2 * c));
    }
    if (marks.pointer) {
        const double k = marks.pointer->size;
        static constexpr std::array<QPointF, 7> arrow{
            {{0, 0}, {0, 17}, {4, 13.2}, {6.9, 19.8}, {9.5, 18.6}, {6.7, 12.2}, {12.2, 12.2}}};
        QPolygonF shape;
        for (const QPointF& p : arrow)
            shape << marks.pointer->at + p * k;
        QPainterPath path;
        path.addPolygon(shape);
        path.closeSubpath();
        paint::fill(painter, path, paint::rgb(11, 11, 13), paint::Shadow{QColor::fromRgbF(0, 0, 0, 0.45f), 3 * k, 0, 1.5 * k});
        QPen outline(Qt::white, 1.3 * k);
        outline.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(path, outline);
    }
    // Ends the film's pointer opacity and the clips, which must not touch the effects, captions
    // and transitions below. The signature comes last, so a dip to black does not cover it.
    painter.restore();

    if (!frame)
        cardOutline_.draw(painter);

    for (const EffectCue& cue : effects_)
        if (const auto progress = cue.progress(t))
            drawEffect(cue.effect, *progress, painter);

    drawCaptions(t, painter);
    drawTransitions(t, painter);
    if (showWatermark_)
        drawSignature(painter);
}

// For one frame, drawContent() depends on the time only through this rectangle, so comparing its
// four edges is enough. The test does not carry over a chain: two moves of 0.01 pass singly, but
// together exceed 1/64, so compare against the time whose picture is being kept.
bool VudovaScene::framesPageAlike(double a, double b) const
{
    const QRectF content = contentRect();
    const QRectF first = camera_.state(a).imageRect(content);
    const QRectF second = camera_.state(b).imageRect(content);
    // The camera's springs settle without end; a page edge moved less than this changes an 8-bit pixel by four
    // levels at most, at an edge sharp to the pixel, and its hold in a move that slow is not seen.
    constexpr double still = 1.0 / 64;
    const auto near = [](double x, double y) { return std::abs(x - y) < still; };
    return near(first.left(), second.left()) && near(first.top(), second.top())
        && near(first.right(), second.right()) && near(first.bottom(), second.bottom());
}

QRect VudovaScene::overlayChange(double a, double b) const
{
    const QRect whole(QPoint(0, 0), QSize(int(std::ceil(canvas_.width())), int(std::ceil(canvas_.height()))));
    if (film_)
        return whole;
    QRectF changed;
    const QRectF content = contentRect();
    const auto onPage = [&](double t) {
        const CameraState state = camera_.state(t);
        return pointerMarks(
            t, state, [&](QPointF page) -> std::optional<QPointF> { return placed(page, state); }, 1);
    };
    const PointerMarks first = onPage(a);
    const PointerMarks second = onPage(b);
    // Both bounds are needed, the old ones to clear the marks and the new ones to draw them. The
    // cut to the content matches the clip in drawOverlay().
    if (first != second)
        changed |= (first.bounds() | second.bounds()) & content;

    for (const EffectCue& cue : effects_) {
        const std::optional<double> from = cue.progress(a);
        const std::optional<double> to = cue.progress(b);
        if (from == to)
            continue;
        // A spotlight dims everything around it.
        if (cue.effect.kind == StepEffect::Kind::spotlight)
            return whole;
        const double margin = effectMargin(cue.effect);
        for (const std::optional<double>& progress : {from, to})
            if (progress)
                changed |= effectFrame(cue.effect, *progress).adjusted(-margin, -margin, margin, margin);
    }

    for (const CaptionCue& cue : captions_) {
        // Opacity 0 counts as not drawn, as in drawCaptions(); otherwise a cue starting exactly at
        // `b` would report a change that is not there. At a steady opacity of 1 both sides are
        // equal and the cue is skipped.
        const auto drawn = [&](double t) {
            const std::optional<double> opacity = captionOpacity(cue, t);
            return opacity && *opacity > 0 ? opacity : std::nullopt;
        };
        const std::optional<double> from = drawn(a);
        const std::optional<double> to = drawn(b);
        if (from == to)
            continue;
        for (const std::optional<double>& opacity : {from, to})
            if (opacity)
                changed |= captionArea(cue.text, *opacity);
    }
    if (changed.isEmpty())
        return {};
    return changed.toAlignedRect().adjusted(-1, -1, 1, 1) & whole;
}

void VudovaScene::drawCaptions(double t, QPainter& painter) const
{
    const std::optional<FilmTitle> title = film_ ? film_->title(t) : std::nullopt;
    for (const CaptionCue& cue : captions_) {
        const std::optional<double> opacity = captionOpacity(cue, t);
        if (!opacity)
            continue;
        // A film title takes the caption's place when drawFilmTitle() reports that it drew the
        // text; if it does not, the ordinary caption follows. The title is not given the cue's
        // opacity.
        if (title
            && drawFilmTitle(painter, cue.text, *title,
                {canvas_, settings_.captionStyle, showWatermark_, film_->style.intensity}))
            continue;
        if (*opacity > 0)
            drawCaption(cue.text, *opacity, painter);
    }
}

// Dips to black and the wiping band of directed cuts.
void VudovaScene::drawTransitions(double t, QPainter& painter) const
{
    if (!film_ || !film_->style.direction || !film_->style.direction->enabled)
        return;
    const FilmTimeline::Moment m = film_->moment(t);
    // The index may run past either end, as for the shot after the last, and a shot may have no
    // plan; both give null.
    const auto shotAt = [&](int index) -> const ShotPlan* {
        if (index < 0 || size_t(index) >= film_->shots.size() || !film_->shots[size_t(index)])
            return nullptr;
        return &*film_->shots[size_t(index)];
    };
    const ShotPlan* current = shotAt(m.shot);
    const ShotPlan* next = shotAt(m.shot + 1);
    const double intensity = film_->style.intensity;
    using Transition = ShotPlan::Transition;

    double dip = 0;
    // A dip is darkest at the cut itself and clears over 0.21 after it, being half gone at 0.105.
    // Before the next dip it builds up over 0.14, and the stronger of the two counts in a short
    // shot.
    if (current && current->transition == Transition::dip)
        dip = 1 - smootherstep(m.sinceCut / 0.21);
    if (next && next->transition == Transition::dip)
        dip = std::max(dip, 1 - smootherstep(m.untilCut / 0.14));

    // Time relative to the cut: negative before it and positive after, so one formula carries the
    // band across. The cut just made goes before the coming one.
    std::optional<double> wipe;
    if (current && current->transition == Transition::wipe)
        wipe = m.sinceCut;
    else if (next && next->transition == Transition::wipe)
        wipe = -m.untilCut;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = canvas_.width();
    const double h = canvas_.height();
    if (wipe && std::abs(*wipe) < 0.25 && intensity > 0) {
        // At -0.25 x is 1.3w and the slanted band lies just off the right edge, its lower left
        // corner at 1.04w. At the cut x is 0 and the band covers the whole canvas, hiding the
        // change of shot. At 0.25 x is -1.3w and its upper right corner has left at -0.04w.
        const double x = w * (1.3 - 2.6 * smootherstep((*wipe + 0.25) * 2));
        QPainterPath band;
        band.moveTo(x, 0);
        band.lineTo(x + 1.26 * w, 0);
        band.lineTo(x + w, h);
        band.lineTo(x - 0.26 * w, h);
        band.closeSubpath();
        painter.fillPath(band, paint::rgb(43, 80, 232, intensity));
    }
    if (dip > 0)
        painter.fillRect(QRectF(0, 0, w, h), paint::rgb(8, 10, 15, dip * intensity));
    painter.restore();
}

} // namespace kestrava
