/*
 * Splits one scene in two by working on copies of the project's values. It first finds the step
 * and the offset inside it, then divides the source slice, the step with its action and effects,
 * the voice clip and the zoom regions at that same point. The two durations add up to the old one,
 * so later scenes do not move, and the pointer samples and the recording's duration can stay as
 * they are. If a check fails, no result is returned.
 */
#include "model/SceneCut.h"

#include "model/VisibleEffects.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

std::optional<std::pair<std::size_t, double>> SceneCut::position(const DemoScript& script, double time)
{
    if (!std::isfinite(time))
        return std::nullopt;
    double start = 0;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const double duration = script.steps[i].duration;
        // A time exactly on a boundary falls into the later scene at offset 0, which is then
        // refused as too close to the edge, as is a negative time.
        if (start + duration > time) {
            const double offset = time - start;
            if (offset >= 0.5 && duration - offset >= 0.5)
                return std::pair{i, offset};
            return std::nullopt;
        }
        start += duration;
    }
    return std::nullopt;
}

std::optional<SceneCut> SceneCut::make(const DemoScript& script, const std::optional<Recording>& recording,
    const std::map<QUuid, VoiceClip>& voice, const std::vector<ZoomRegion>& regions, double time)
{
    if (!recording)
        return std::nullopt;
    const auto place = position(script, time);
    if (!place)
        return std::nullopt;
    const auto [i, o] = *place;
    const DemoStep& step = script.steps[i];
    const double d = step.duration;

    SceneCut cut{step.id, QUuid::createUuid(), script, *recording, voice, {}};
    // Implied slices are written out first, because a split scene needs an entry for each part.
    if (cut.recording.slices.empty())
        cut.recording.slices = Recording::impliedSlices(script);
    if (cut.recording.slices.size() != script.steps.size())
        return std::nullopt;
    // This is a reference into the list, so both parts must be computed before the entry is
    // overwritten and the insertion moves the elements.
    const SourceRange& slice = cut.recording.slices[i];
    const std::optional<SourceRange> first = slice.keeping({{0, o}});
    const std::optional<SourceRange> second = slice.keeping({{o, d}});
    if (!first || !second)
        return std::nullopt;
    cut.recording.slices[i] = *first;
    cut.recording.slices.insert(cut.recording.slices.begin() + static_cast<std::ptrdiff_t>(i) + 1, *second);

    DemoStep a = step;
    DemoStep b = step;
    b.id = cut.incomingID;
    // The corrected text covers the undivided scene and stays with the first part; the second gets
    // an empty entry so that it does not repeat the text.
    if (cut.recording.microphone && cut.recording.microphone->corrections.contains(step.id))
        cut.recording.microphone->corrections[b.id] = QString();
    a.duration = o;
    b.duration = d - o;

    // The limit is 40% of the duration, held between 0.3 and 0.9 s: 0.8 s for a 2 s scene, 0.9 s
    // for a 4 s one.
    const double threshold = std::min(std::max(0.4 * d, 0.3), 0.9);
    const StepAction::Kind kind = step.action.kind();
    const bool acting = kind == StepAction::Kind::hover || kind == StepAction::Kind::click
        || kind == StepAction::Kind::type || kind == StepAction::Kind::scroll || kind == StepAction::Kind::wait;
    // When an acting step is cut at or before the limit, the action goes to the second part and
    // the first just waits. Otherwise the first part keeps the action and the second waits.
    if (acting && o <= threshold)
        a.action = StepAction::Wait{o};
    else
        b.action = StepAction::Wait{d - o};
    // If the split step was itself a wait, one part still holds the old seconds. A 4 s wait cut at
    // 3 becomes waits of 3 and 1.
    for (DemoStep* part : {&a, &b})
        if (auto* wait = part->action.as<StepAction::Wait>())
            wait->seconds = part->duration;

    const double r = o / d;
    a.effects = visibleEffects(step, 0, r, false);
    b.effects = visibleEffects(step, r, 1, true);

    const auto clip = cut.voice.find(step.id);
    // Clip offsets count from the scene's start. A clip at 2.0 with the cut at 1.5 moves to the
    // second part at 0.5; one that starts before the cut stays whole with the first. The narration
    // text goes to the same part, or to the first when there is no clip.
    if (clip != cut.voice.end() && clip->second.offset >= o) {
        VoiceClip moved = clip->second;
        moved.offset -= o;
        moved.stepID = b.id;
        cut.voice.erase(clip);
        cut.voice[b.id] = std::move(moved);
        a.narration.reset();
    } else {
        b.narration.reset();
    }

    cut.script.steps[i] = std::move(a);
    cut.script.steps.insert(cut.script.steps.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(b));

    // A region of this scene that spans the cut becomes two that meet there. The head keeps its id
    // and the tail gets a new one, along with the second scene's id.
    for (const ZoomRegion& region : regions) {
        if (region.stepID != step.id) {
            cut.regions.push_back(region);
            continue;
        }
        if (time > region.start) {
            ZoomRegion head = region;
            head.end = std::min(region.end, time);
            cut.regions.push_back(std::move(head));
        }
        if (time < region.end) {
            ZoomRegion tail = region;
            tail.id = QUuid::createUuid();
            tail.stepID = cut.incomingID;
            tail.start = std::max(region.start, time);
            cut.regions.push_back(std::move(tail));
        }
    }
    return cut;
}

std::optional<SceneCut> SceneCut::make(const ProjectFile& project, double time)
{
    return make(project.script, project.recording, project.voice, project.regions, time);
}

} // namespace kestrava
