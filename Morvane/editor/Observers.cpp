/*
 * Keeps dependent state in step after the script, recording, playhead or a panel has changed. The
 * script and recording observers receive the previous value and compare it with the current one,
 * to tell a change that matters from one that does not.
 */
#include "editor/VudovaModel.h"

#include <algorithm>

namespace kestrava {

namespace {

std::vector<QUuid> stepIDs(const DemoScript& script)
{
    std::vector<QUuid> ids;
    ids.reserve(script.steps.size());
    for (const DemoStep& step : script.steps)
        ids.push_back(step.id);
    return ids;
}

std::optional<QUrl> movieAddress(const std::optional<Recording>& recording)
{
    return recording ? std::optional(recording->rawURL) : std::nullopt;
}

} // namespace

void VudovaModel::scriptObserved(const DemoScript& previous)
{
    const auto& review = walkthrough_.walkthroughNotes;
    if (!review || !document_.script.capture)
        return;
    // The IDs are compared in order, so adding, removing or moving a scene syncs the review, while
    // a new duration does not.
    if (stepIDs(previous) == stepIDs(document_.script))
        return;
    review->sync(document_.script);
}

void VudovaModel::recordingObserved(const std::optional<Recording>& previous)
{
    // Edits within the same recording, such as a transcript correction, keep its address and so
    // keep the director issue.
    if (movieAddress(previous) != movieAddress(document_.recording))
        setDirectorIssue(std::nullopt);
    if (const auto& review = walkthrough_.walkthroughNotes)
        review->syncSpeech(document_.recording, document_.script);
}

void VudovaModel::playheadObserved()
{
    const double time = playback_.playhead;
    const std::optional<QUuid> under = document_.script.stepID(time);
    if (under != panels_.selectedStepID) {
        setSelectedStepID(under);
        setActiveEffectID(std::nullopt);
    }
    if (const auto framing = panels_.framingRegionID) {
        const auto& regions = document_.regions;
        const auto region = std::find_if(
            regions.begin(), regions.end(), [&](const ZoomRegion& candidate) { return candidate.id == *framing; });
        // The end is exclusive: a region from 2 to 5 stays framed at 2.0 and is let go at 5.0.
        if (region != regions.end() && (time < region->start || time >= region->end))
            setFramingRegionID(std::nullopt);
    }
}

void VudovaModel::inspectorOpenObserved()
{
    if (!panels_.inspectorOpen)
        setFramingRegionID(std::nullopt);
}

void VudovaModel::showMotionObserved()
{
    if (!panels_.showMotion && panels_.motionCollection)
        setMotionCollection(std::nullopt);
}

} // namespace kestrava
