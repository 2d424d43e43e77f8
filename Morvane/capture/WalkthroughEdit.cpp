#include "capture/WalkthroughEdit.h"

#include "base/AppInfo.h"
#include "model/MovingRegions.h"

#include <algorithm>
#include <cmath>

namespace kestrava {
namespace {

constexpr double minTake = 0.5;
constexpr double maxTake = 3600;
constexpr double clickSpacing = 1.15;
constexpr double turnSpacing = 2.4;
constexpr double turnDistance = 0.18; // of the viewport diagonal
constexpr double lateFirstClick = 1.65;
constexpr double leadIn = 0.65;
constexpr double minRemaining = 0.85;
constexpr double minSceneGap = 1.0;
constexpr double equalPartsAbove = 7;
constexpr double equalPartLength = 4.5;
constexpr double cueLeadIn = 0.13;
constexpr double cueShare = 0.45;
constexpr double quietPath = 0.4; // of the viewport's shorter side
constexpr double shortenAbove = 6;
constexpr double shortenedShare = 0.55;
constexpr double shortenedAtLeast = 5;
constexpr double zoomLeadIn = 0.64;
constexpr double clickHold = 2.05;
constexpr double turnHold = 1.4;
constexpr double minZoom = 0.1;

struct Scene {
    double start = 0;
    std::optional<InteractionEvent> anchor;
};

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

double unitClamped(double value)
{
    return value > 0 ? std::min(value, 1.0) : 0;
}

std::vector<InteractionEvent> usableSamples(const Recording& take)
{
    std::vector<InteractionEvent> usable;
    for (const InteractionEvent& event : take.events) {
        if (event.timestamp >= 0 && event.timestamp < take.duration && finitePoint(event.cursorPoint))
            usable.push_back(event);
    }
    return usable;
}

std::vector<InteractionEvent> keptClicks(const std::vector<InteractionEvent>& samples)
{
    std::vector<InteractionEvent> clicks;
    for (const InteractionEvent& event : samples) {
        if (event.clicked && (clicks.empty() || event.timestamp - clicks.back().timestamp >= clickSpacing))
            clicks.push_back(event);
    }
    return clicks;
}

// Where the pointer travelled far, for takes without clicks.
std::vector<InteractionEvent> turnPoints(const std::vector<InteractionEvent>& samples, double diagonal)
{
    std::vector<InteractionEvent> turns;
    if (samples.size() < 2)
        return turns;
    InteractionEvent reference = samples.front();
    for (size_t i = 1; i < samples.size(); ++i) {
        const InteractionEvent& event = samples[i];
        const QPointF delta = event.cursorPoint - reference.cursorPoint;
        if (event.timestamp - reference.timestamp >= turnSpacing
            && std::hypot(delta.x(), delta.y()) > turnDistance * diagonal) {
            turns.push_back(event);
            reference = event;
        }
    }
    return turns;
}

// At most `limit` clicks spread evenly over the list, always with the first and
// the last.
std::vector<InteractionEvent> capped(const std::vector<InteractionEvent>& clicks, size_t limit)
{
    if (clicks.size() <= limit)
        return clicks;
    std::vector<InteractionEvent> kept;
    for (size_t j = 0; j < limit; ++j) {
        const double index = std::round(double(clicks.size() - 1) * double(j) / double(limit - 1));
        kept.push_back(clicks[static_cast<size_t>(index)]);
    }
    return kept;
}

std::vector<Scene> sceneStarts(const std::vector<InteractionEvent>& clicks, double length)
{
    std::vector<Scene> scenes{Scene{}};
    for (const InteractionEvent& click : clicks) {
        const double start = std::max(click.timestamp - leadIn, 0.0);
        if (scenes.size() < size_t(WalkthroughEdit::maxScenes) && length - start >= minRemaining
            && start - scenes.back().start >= minSceneGap)
            scenes.push_back(Scene{start, click});
        else if (!scenes.back().anchor)
            scenes.back().anchor = click;
    }
    if (scenes.size() == 1 && length > equalPartsAbove) {
        const int parts = std::min(int(std::ceil(length / equalPartLength)), WalkthroughEdit::maxScenes);
        for (int j = 1; j < parts; ++j)
            scenes.push_back(Scene{length * j / parts, std::nullopt});
    }
    return scenes;
}

bool quiet(const std::vector<InteractionEvent>& samples, double start, double end, double shorterSide)
{
    double path = 0;
    int clicks = 0;
    const InteractionEvent* previous = nullptr;
    for (const InteractionEvent& event : samples) {
        if (event.timestamp < start || event.timestamp >= end)
            continue;
        if (previous) {
            const QPointF delta = event.cursorPoint - previous->cursorPoint;
            path += std::hypot(delta.x(), delta.y());
        }
        if (event.clicked)
            ++clicks;
        previous = &event;
    }
    return path < quietPath * shorterSide && clicks < 2;
}

void addRegions(std::vector<ZoomRegion>& regions, const std::vector<InteractionEvent>& clicks, const QUuid& stepID,
    double start, double end, QSizeF viewport)
{
    std::vector<const InteractionEvent*> inScene;
    for (const InteractionEvent& click : clicks) {
        if (click.timestamp >= start && click.timestamp < end)
            inScene.push_back(&click);
    }
    for (size_t k = 0; k < inScene.size(); ++k) {
        const InteractionEvent& click = *inScene[k];
        const double from = std::max(click.timestamp - zoomLeadIn, start);
        double limit = k + 1 < inScene.size() ? inScene[k + 1]->timestamp - zoomLeadIn : end;
        limit = std::min(limit, end);
        const double to = std::min(click.timestamp + (click.clicked ? clickHold : turnHold), limit);
        if (!(from + minZoom < to))
            continue;
        ZoomRegion region;
        region.stepID = stepID;
        region.start = from;
        region.end = to;
        region.focus = QPointF(unitClamped(click.cursorPoint.x() / viewport.width()),
            unitClamped(click.cursorPoint.y() / viewport.height()));
        regions.push_back(region);
    }
}

} // namespace

std::optional<WalkthroughEdit> WalkthroughEdit::make(const Recording& take, const CaptureSource& source,
    AspectRatio aspect, bool tighten, const std::map<double, QString>& labels)
{
    const double length = take.duration;
    const QSizeF viewport = take.viewport;
    if (!std::isfinite(length) || length < minTake || length > maxTake || !(viewport.width() > 0)
        || !(viewport.height() > 0) || !take.slices.empty())
        return std::nullopt;

    const std::vector<InteractionEvent> samples = usableSamples(take);
    std::vector<InteractionEvent> clicks = keptClicks(samples);
    if (clicks.empty())
        clicks = turnPoints(samples, std::hypot(viewport.width(), viewport.height()));
    const size_t limit = !clicks.empty() && clicks.front().timestamp >= lateFirstClick ? maxScenes - 1 : maxScenes;
    const std::vector<Scene> scenes = sceneStarts(capped(clicks, limit), length);

    WalkthroughEdit edit;
    edit.sourceDuration = length;
    edit.script.url = AppInfo::captureURL();
    edit.script.aspectRatio = aspect;
    edit.script.backdropPreset = BackdropPreset::cobalt;
    edit.script.capture = source;
    DemoScript timed = edit.script;
    const double shorterSide = std::min(viewport.width(), viewport.height());
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Scene& scene = scenes[i];
        const double end = i + 1 < scenes.size() ? scenes[i + 1].start : length;
        const double span = end - scene.start;

        DemoStep step;
        step.action = StepAction::Wait{span};
        step.duration = span;
        edit.script.steps.push_back(step);

        WalkthroughCue cue;
        cue.id = step.id;
        cue.sourceTime
            = scene.anchor ? std::max(scene.start, scene.anchor->timestamp - cueLeadIn) : scene.start + cueShare * span;
        if (scene.anchor)
            cue.point = scene.anchor->cursorPoint;
        if (const auto found = labels.find(scene.anchor ? scene.anchor->timestamp : scene.start); found != labels.end())
            cue.label = found->second;
        cue.readFromImage = source.kind == CaptureSource::Kind::window;
        edit.cues.push_back(cue);

        double newLength = span;
        if (!take.microphone && tighten && span > shortenAbove && quiet(samples, scene.start, end, shorterSide))
            newLength = std::max(shortenedShare * span, shortenedAtLeast);
        step.action = StepAction::Wait{newLength};
        step.duration = newLength;
        timed.steps.push_back(step);

        addRegions(edit.regions, clicks, step.id, scene.start, end, viewport);
    }

    edit.recording = take;
    if (timed == edit.script)
        return edit;
    if (auto recut = take.recut(edit.script, timed, {})) {
        edit.regions = movingRegions(timed, edit.regions, edit.script, {});
        edit.script = std::move(timed);
        edit.recording = std::move(*recut);
    }
    return edit;
}

} // namespace kestrava
