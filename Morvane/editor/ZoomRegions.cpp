#include "editor/VudovaModel.h"

#include "editor/UndoGroup.h"
#include "render/CameraTrack.h"
#include "render/CursorTrack.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr double framingPoint = 0.62;
constexpr double smallestScale = 1.1;
constexpr double largestScale = 4.0;
constexpr double shortestRegion = 0.3;
constexpr double focusProbe = 0.65;
constexpr double posterPoint = 0.6;
constexpr double fullFrame = 0.995;

QPointF clampedUnit(QPointF point)
{
    return {std::clamp(point.x(), 0.0, 1.0), std::clamp(point.y(), 0.0, 1.0)};
}

// The part of a picture of `size` pixels inside the unit rectangle, rounded outwards to whole pixels.
QRect pixelRect(const QRectF& unit, QSize size)
{
    const int left = int(std::floor(unit.left() * size.width()));
    const int top = int(std::floor(unit.top() * size.height()));
    const int right = int(std::ceil(unit.right() * size.width()));
    const int bottom = int(std::ceil(unit.bottom() * size.height()));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(QRect(QPoint(0, 0), size));
}

} // namespace

std::optional<std::size_t> VudovaModel::regionIndex(const QUuid& id) const
{
    const auto& regions = document_.regions;
    const auto region
        = std::find_if(regions.begin(), regions.end(), [&](const ZoomRegion& candidate) { return candidate.id == id; });
    if (region == regions.end())
        return std::nullopt;
    return std::size_t(region - regions.begin());
}

std::optional<ZoomRegion> VudovaModel::editingFrame() const
{
    const auto& framing = panels_.framingRegionID;
    if (!framing || !panels_.inspectorOpen || panels_.focusMode || playback_.isPlaying || scriptLocked()
        || panels_.showExport || !document_.settings.zoomEnabled)
        return std::nullopt;
    const std::optional<std::size_t> index = regionIndex(*framing);
    return index ? std::optional(document_.regions[*index]) : std::nullopt;
}

std::optional<ZoomRegion> VudovaModel::selectedRegion() const
{
    if (std::optional<ZoomRegion> framed = editingFrame())
        return framed;
    const auto& regions = document_.regions;
    const double time = playback_.playhead;
    const auto under = std::find_if(regions.begin(), regions.end(),
        [&](const ZoomRegion& region) { return region.start <= time && time < region.end; });
    if (under != regions.end())
        return *under;
    const auto& selected = panels_.selectedStepID;
    const auto ofScene = std::find_if(
        regions.begin(), regions.end(), [&](const ZoomRegion& region) { return selected && region.stepID == *selected; });
    return ofScene != regions.end() ? std::optional(*ofScene) : std::nullopt;
}

QSizeF VudovaModel::aperture() const
{
    const QSizeF output = VudovaScene::referenceViewport(document_.script.aspectRatio);
    const QSizeF source = document_.recording ? document_.recording->viewport : output;
    return kestrava::aperture(document_.settings.sizing, source, output);
}

void VudovaModel::addZoom()
{
    const Batch batch(*this);
    if (scriptLocked() || !panels_.selectedStepID)
        return;
    const std::optional<std::size_t> index = stepIndex(*panels_.selectedStepID);
    if (!index)
        return;
    const DemoStep& step = document_.script.steps[*index];
    const auto& regions = document_.regions;
    const auto existing = std::find_if(
        regions.begin(), regions.end(), [&](const ZoomRegion& region) { return region.stepID == step.id; });
    if (existing != regions.end()) {
        beginFraming(*existing);
        return;
    }
    pause();
    remember(QStringLiteral("Add Zoom"));
    if (!document_.settings.zoomEnabled)
        editSettings([](VudovaSettings& settings) { settings.zoomEnabled = true; });
    ZoomRegion region;
    region.stepID = step.id;
    region.start = document_.script.startTimes().at(*index);
    region.end = region.start + step.duration;
    region.manualFocus = true;
    editRegions([&](ZoomRegions& all) { all.push_back(region); });
    beginFraming(region);
}

void VudovaModel::beginFraming(const ZoomRegion& region)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    pause();
    if (!document_.settings.zoomEnabled)
        changeStyle<StyleField::zoomEnabled>(true);
    if (document_.recording && playback_.mode != Mode::review)
        setMode(Mode::review);
    closeTools();
    setFocusMode(false);
    setInspectorOpen(true);
    if (playback_.isPlaying)
        pause();
    seek(region.start + framingPoint * (region.end - region.start));
    setFramingRegionID(region.id);
}

void VudovaModel::removeZoom(const QUuid& id)
{
    const Batch batch(*this);
    if (scriptLocked() || !regionIndex(id))
        return;
    remember(QStringLiteral("Remove Zoom"));
    editRegions([&](ZoomRegions& regions) {
        std::erase_if(regions, [&](const ZoomRegion& region) { return region.id == id; });
    });
    setFramingRegionID(std::nullopt);
}

void VudovaModel::focusZoom(const QUuid& id, QPointF point)
{
    const Batch batch(*this);
    const std::optional<std::size_t> index = regionIndex(id);
    const std::optional<QPointF> focus = numbers::bounded(point, 0.0, 1.0);
    if (scriptLocked() || !index || !focus)
        return;
    const ZoomRegion& region = document_.regions[*index];
    if (region.focus == *focus && region.manualFocus == true)
        return;
    remember(QStringLiteral("Reframe Zoom"), undoGroup(u"focus", id));
    editRegions([&](ZoomRegions& regions) {
        regions[*index].manualFocus = true;
        regions[*index].focus = *focus;
    });
}

void VudovaModel::resetFraming(const QUuid& id)
{
    const Batch batch(*this);
    const std::optional<std::size_t> index = regionIndex(id);
    if (scriptLocked() || !index)
        return;
    remember(QStringLiteral("Restore Auto Zoom"));
    ZoomRegion region = document_.regions[*index];
    region.scale.reset();
    const auto& recording = document_.recording;
    if (recording && recording->viewport.width() > 0 && recording->viewport.height() > 0) {
        const auto& events = recording->events;
        const auto click = std::find_if(events.begin(), events.end(), [&](const InteractionEvent& event) {
            return event.clicked && region.start <= event.timestamp && event.timestamp <= region.end;
        });
        std::optional<QPointF> point;
        if (click != events.end())
            point = click->cursorPoint;
        else
            point = CursorTrack(events).position(
                std::min(region.start + focusProbe, region.end), document_.settings.smoothFollow);
        if (point)
            region.focus = clampedUnit(
                {point->x() / recording->viewport.width(), point->y() / recording->viewport.height()});
    }
    region.manualFocus.reset();
    editRegions([&](ZoomRegions& regions) { regions[*index] = region; });
}

void VudovaModel::setZoom(const QUuid& id, std::optional<double> scale)
{
    const Batch batch(*this);
    const std::optional<std::size_t> index = regionIndex(id);
    if (scriptLocked() || !index)
        return;
    if (scale) {
        scale = numbers::bounded(*scale, smallestScale, largestScale);
        if (!scale)
            return;
    }
    if (document_.regions[*index].scale == scale)
        return;
    remember(QStringLiteral("Change Zoom"), undoGroup(u"scale", id));
    editRegions([&](ZoomRegions& regions) { regions[*index].scale = scale; });
}

void VudovaModel::updateRegion(const QUuid& id, double start, double end)
{
    const Batch batch(*this);
    const std::optional<std::size_t> index = regionIndex(id);
    if (scriptLocked() || !index || !numbers::finite(start) || !numbers::finite(end))
        return;
    remember(QStringLiteral("Move Zoom"), undoGroup(u"zoom", id));
    const double video = duration();
    const double length = std::min(std::max(end - start, shortestRegion), video);
    const double from = std::min(std::max(start, 0.0), std::max(video - length, 0.0));
    const double to = std::min(video, from + length);
    editRegions([&](ZoomRegions& regions) { regions[*index].start = from; });
    editRegions([&](ZoomRegions& regions) { regions[*index].end = to; });
}

void VudovaModel::aim(const std::map<QUuid, QPointF>& focus)
{
    const Batch batch(*this);
    ZoomRegions regions = document_.regions;
    for (ZoomRegion& region : regions) {
        if (region.manualFocus == true)
            continue;
        if (const auto point = focus.find(region.stepID); point != focus.end())
            region.focus = point->second;
    }
    setRegions(std::move(regions));
}

std::vector<QRect> VudovaModel::storyboardCrops(
    const std::vector<QImage>& pictures, const QUuid& step, bool poster) const
{
    std::vector<QRect> crops;
    for (const QImage& picture : pictures)
        crops.push_back(picture.rect());
    const VudovaSettings& settings = document_.settings;
    const bool camera = settings.zoomEnabled && !document_.regions.empty();
    const std::optional<std::size_t> index = stepIndex(step);
    if ((!camera && !recordingAspectMismatch()) || !index)
        return crops;
    const auto& recording = document_.recording;
    const bool following = settings.followCursor && settings.zoomEnabled && recording;
    const CameraTrack track(settings.zoomEnabled ? document_.regions : ZoomRegions{}, settings.autoZoomScale,
        settings.springSpeed, aperture(), following ? recording->events : std::vector<InteractionEvent>{},
        recording ? recording->viewport : QSizeF(0, 0));
    const double start = document_.script.startTimes().at(*index);
    const double length = document_.script.steps[*index].duration;
    const std::size_t count = pictures.size();
    for (std::size_t j = 0; j < count; ++j) {
        const double fraction = poster ? posterPoint : (double(j) + 0.5) / double(count);
        const CameraState state = track.state(start + length * fraction);
        const double w = state.scale > 1 ? state.aperture.width() / state.scale : state.aperture.width();
        const double h = state.scale > 1 ? state.aperture.height() / state.scale : state.aperture.height();
        if (w >= fullFrame && h >= fullFrame)
            continue;
        const double x = std::min(std::max(state.focus.x(), w / 2), 1 - w / 2);
        const double y = std::min(std::max(state.focus.y(), h / 2), 1 - h / 2);
        if (const QRect crop = pixelRect({x - w / 2, y - h / 2, w, h}, pictures[j].size()); !crop.isEmpty())
            crops[j] = crop;
    }
    return crops;
}

std::vector<QImage> VudovaModel::storyboardFrames(std::vector<QImage> pictures, const QUuid& step, bool poster) const
{
    const std::vector<QRect> crops = storyboardCrops(pictures, step, poster);
    for (std::size_t j = 0; j < pictures.size(); ++j)
        if (crops[j] != pictures[j].rect())
            pictures[j] = pictures[j].copy(crops[j]);
    return pictures;
}

} // namespace kestrava
