/*
 * Shortens one scene at either end and closes the gap it leaves in the timeline, working on copies
 * of the project's values. The source slice, duration and effects of the scene are cut first. The
 * removed stretch is then expressed in old timeline times, and pointer samples and zoom regions
 * after it move earlier by its length. Voice clips are placed relative to their scenes, so only
 * the trimmed scene's clip needs adjusting.
 */
#include "model/SceneTrim.h"

#include "model/VisibleEffects.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

std::optional<SceneTrim> SceneTrim::make(const DemoScript& script, const std::optional<Recording>& recording,
    const std::map<QUuid, VoiceClip>& voice, const std::vector<ZoomRegion>& regions, std::int64_t fps, const QUuid& id,
    Edge edge, double keeping)
{
    if (!recording)
        return std::nullopt;
    const auto found
        = std::find_if(script.steps.begin(), script.steps.end(), [&](const DemoStep& step) { return step.id == id; });
    if (found == script.steps.end())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(found - script.steps.begin());
    const double x = keeping;
    const double d = found->duration;
    // The finiteness test comes first because NaN would slip through both comparisons.
    if (!std::isfinite(x) || x < 0.5 || d - x < SourceRange::tick)
        return std::nullopt;
    const double s = script.startTimes()[index];
    const double oldTotal = script.totalDuration();

    SceneTrim trim{script, *recording, voice, {}, 0};
    if (trim.recording.slices.empty())
        trim.recording.slices = Recording::impliedSlices(script);
    if (trim.recording.slices.size() != script.steps.size())
        return std::nullopt;
    const double removed = d - x;
    const bool tail = edge == Edge::tail;
    // Interval times count from the scene's old start. Keeping 3 s of a 5 s scene gives 0 to 3 for
    // a tail trim and 2 to 5 for a head trim.
    const SourceRange::Interval kept = tail ? SourceRange::Interval{0, x} : SourceRange::Interval{removed, d};
    const std::optional<SourceRange> slice = trim.recording.slices[index].keeping({kept});
    if (!slice)
        return std::nullopt;
    trim.recording.slices[index] = *slice;

    // This is the step in the copied script; the iterator found above still refers to the
    // untouched original, whose effects are read below after the duration has changed here.
    DemoStep& step = trim.script.steps[index];
    step.duration = x;
    if (auto* wait = step.action.as<StepAction::Wait>())
        wait->seconds = x;
    // The kept part is passed as fractions of the old duration: for 3 s of 5 s, 0 to 0.6 at the
    // tail or 0.4 to 1 at the head.
    step.effects = tail ? visibleEffects(*found, 0, x / d, false) : visibleEffects(*found, removed / d, 1, false);
    const double newTotal = trim.script.totalDuration();
    trim.recording.duration = newTotal;

    // The removed stretch of the old timeline is [cut, end).
    const double cut = tail ? s + x : s;
    const double end = cut + removed;
    // Times inside the stretch collapse onto its start. With 13 to 15 removed, 12 stays, 14
    // becomes 13 and 16 becomes 14.
    auto shift = [&](double time) { return time <= cut ? time : std::max(time - removed, cut); };
    const std::vector<InteractionEvent>& events = recording->events;
    std::vector<InteractionEvent> moved;
    for (const InteractionEvent& event : events)
        if (event.timestamp < cut)
            moved.push_back(event);
    // When something still plays after the removed stretch, the pointer must resume where it had
    // got to by the end of that stretch, so its last earlier position is placed at the join.
    // Adding it between the earlier and later samples keeps the list in time order.
    if (end < oldTotal) {
        const auto before = std::find_if(
            events.rbegin(), events.rend(), [&](const InteractionEvent& event) { return event.timestamp < end; });
        // The end is a sum of floating-point durations, so a sample counts as being there within a
        // small tolerance.
        const bool atEnd = std::any_of(events.begin(), events.end(),
            [&](const InteractionEvent& event) { return std::abs(event.timestamp - end) <= 0.00001; });
        if (before != events.rend() && !atEnd)
            moved.push_back({cut, before->cursorPoint, false, std::nullopt});
    }
    for (const InteractionEvent& event : events) {
        if (event.timestamp >= end) {
            InteractionEvent later = event;
            later.timestamp = shift(event.timestamp);
            moved.push_back(std::move(later));
        }
    }
    trim.recording.events = std::move(moved);

    for (const ZoomRegion& region : regions) {
        ZoomRegion placed = region;
        placed.start = shift(region.start);
        placed.end = std::min(shift(region.end), newTotal);
        // A region that lay wholly inside the removed stretch has shrunk to nothing by now and is
        // dropped.
        if (placed.end > placed.start + 0.001)
            trim.regions.push_back(std::move(placed));
    }

    const auto clip = trim.voice.find(id);
    if (clip != trim.voice.end()) {
        VoiceClip& line = clip->second;
        if (tail) {
            // A clip that would start at or after the new end, or run past it into the next scene, is moved
            // back so that it ends with the scene; one longer than the scene then starts before it, though
            // never before the film.
            if (x <= line.offset || line.offset + line.duration > x)
                line.offset = std::max(x - line.duration, -s);
        } else if (line.offset >= 0) {
            line.offset = std::max(line.offset - removed, 0.0);
        }
    }

    // After a tail trim the preview sits one frame before the new end, so it still shows this
    // scene and not the next. The lower limit of 1 avoids dividing by zero. After a head trim it
    // is the scene's start.
    trim.previewTime = tail ? s + x - 1.0 / static_cast<double>(std::max<std::int64_t>(fps, 1)) : s;
    return trim;
}

std::optional<SceneTrim> SceneTrim::make(const ProjectFile& project, const QUuid& id, Edge edge, double keeping)
{
    return make(
        project.script, project.recording, project.voice, project.regions, project.output.fps, id, edge, keeping);
}

} // namespace kestrava
