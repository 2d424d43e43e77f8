/*
 * Builds a fixed demo script in code and derives zoom regions from a script's step timings. The
 * two parts are separate: the regions can be computed for a script passed in by the caller, with
 * focus points found elsewhere and looked up by step id. The ids in the focus map therefore have
 * to come from that same script, since building the sample again gives different ones.
 */
#include "model/SampleProject.h"

#include "base/AppInfo.h"

#include <algorithm>

namespace kestrava {

namespace {

DemoStep step(StepAction action, std::optional<QString> caption, double duration, std::optional<QString> narration)
{
    DemoStep result;
    result.action = std::move(action);
    result.caption = std::move(caption);
    result.duration = duration;
    result.narration = std::move(narration);
    return result;
}

} // namespace

DemoScript SampleProject::script()
{
    DemoScript script;
    script.url = AppInfo::sampleURL();
    script.aspectRatio = AspectRatio::landscape;
    script.backdropPreset = BackdropPreset::cobalt;
    script.steps.push_back(step(StepAction::Navigate{}, QStringLiteral("Your launch dashboard"), 2.5,
        QStringLiteral("Here in Velmora, you can track each launch.")));
    script.steps.push_back(step(StepAction::Click{QStringLiteral("New Project")}, std::nullopt, 2.5,
        QStringLiteral("Start with a new project,")));
    script.steps.push_back(step(StepAction::Type{QStringLiteral("Project name"), QStringLiteral("Q4 Launch")},
        QStringLiteral("Name it in seconds"), 3.0, QStringLiteral("give it a name like Q4 Launch,")));
    script.steps.push_back(step(StepAction::Click{QStringLiteral("Create project")}, std::nullopt, 2.5,
        QStringLiteral("then create it right here on the dashboard.")));
    // This step is held in a variable because its badge has to be attached before it is moved into
    // the script.
    DemoStep zoom
        = step(StepAction::Zoom{1.8, QStringLiteral("#revenue-chart")}, QStringLiteral("Watch revenue update live"),
            3.0, QStringLiteral("Your project appears at the top of the list, and the revenue chart updates with it."));
    StepEffect badge;
    badge.kind = StepEffect::Kind::badge;
    badge.text = QStringLiteral("Q4 Launch");
    badge.x = 0.555;
    badge.y = 0.2;
    badge.size = 1.0;
    badge.color = StepEffect::Tint::mint;
    badge.start = 0;
    badge.end = 1.0;
    zoom.effects.push_back(badge);
    script.steps.push_back(std::move(zoom));
    // The wait's own seconds and the step's duration are given the same value; cutting and
    // trimming scenes keep the two equal as well.
    script.steps.push_back(step(StepAction::Wait{1.5}, std::nullopt, 1.5, std::nullopt));
    return script;
}

std::vector<ZoomRegion> SampleProject::zoomRegions(const DemoScript& script, const std::map<QUuid, QPointF>& focus)
{
    std::vector<ZoomRegion> regions;
    const std::vector<double> starts = script.startTimes();
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const DemoStep& step = script.steps[i];
        const double start = starts[i];
        const double duration = step.duration;
        ZoomRegion region;
        region.stepID = step.id;
        const auto point = focus.find(step.id);
        region.focus = point != focus.end() ? point->second : QPointF(0.5, 0.5);
        region.end = start + duration;
        if (step.action.is<StepAction::Click>() || step.action.is<StepAction::Type>()) {
            // The zoom begins a little after the step does, by 0 to 0.6 s depending on its length.
            // A 2.5 s step gives 0.4 * 2.5 - 0.3 = 0.7, limited to 0.6; a 1.5 s step gives 0.3; at
            // 0.75 s or less there is no delay.
            region.start = start + std::clamp(0.4 * duration - 0.3, 0.0, 0.6);
        } else if (const auto* zoom = step.action.as<StepAction::Zoom>()) {
            // A zoom step is zoomed for its whole duration at its own scale, whereas click and
            // type steps keep the region's default scale.
            region.start = start;
            region.scale = zoom->scale;
        } else {
            // Other steps add nothing, so regions do not line up with steps by index; the step id
            // is the link.
            continue;
        }
        regions.push_back(region);
    }
    return regions;
}

} // namespace kestrava
