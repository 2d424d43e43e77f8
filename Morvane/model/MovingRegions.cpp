/*
 * Rebuilds the zoom regions for an edited script by finding the old step behind each new one and
 * shifting and stretching that step's regions to fit. The result is grouped in the new step order,
 * and an old step used several times yields its regions each time.
 */
#include "model/MovingRegions.h"

#include <algorithm>

namespace kestrava {

std::vector<ZoomRegion> movingRegions(const DemoScript& script, const std::vector<ZoomRegion>& regions,
    const DemoScript& from, const std::map<QUuid, QUuid>& duplicates)
{
    const std::vector<double> oldStarts = from.startTimes();
    const std::vector<double> newStarts = script.startTimes();
    const double total = script.totalDuration();
    std::vector<ZoomRegion> moved;
    for (std::size_t k = 0; k < script.steps.size(); ++k) {
        const DemoStep& step = script.steps[k];
        const auto copied = duplicates.find(step.id);
        const QUuid sourceID = copied != duplicates.end() ? copied->second : step.id;
        const auto source = std::find_if(
            from.steps.begin(), from.steps.end(), [&](const DemoStep& old) { return old.id == sourceID; });
        if (source == from.steps.end())
            continue;
        const double oldStart = oldStarts[static_cast<std::size_t>(source - from.steps.begin())];
        // The floor of 0.01 s avoids dividing by a zero duration.
        const double scale = step.duration / std::max(source->duration, 0.01);
        const auto* zoom = step.action.as<StepAction::Zoom>();
        // Only a zoom action that differs from the old one overrides the scale; otherwise the
        // region keeps its own.
        const bool rezoomed = zoom && step.action != source->action;
        for (const ZoomRegion& region : regions) {
            if (region.stepID != sourceID)
                continue;
            ZoomRegion copy = region;
            if (sourceID != step.id)
                copy.id = QUuid::createUuid();
            copy.stepID = step.id;
            // A step moved from 4 to 10 s and stretched from 2 to 3 s has scale 1.5, so a region
            // from 5 to 6 becomes 11.5 to 13. The start stays at least 0.1 s before the movie's
            // end, leaving room for the minimum length below.
            copy.start
                = std::min(std::max(total - 0.1, 0.0), std::max(newStarts[k] + scale * (region.start - oldStart), 0.0));
            // The cap at the total comes last, so in a movie shorter than 0.1 s the region ends
            // with the movie and is shorter than the minimum.
            copy.end = std::min(std::max(copy.start + 0.1, newStarts[k] + scale * (region.end - oldStart)), total);
            if (rezoomed)
                copy.scale = zoom->scale;
            moved.push_back(std::move(copy));
        }
    }
    return moved;
}

} // namespace kestrava
