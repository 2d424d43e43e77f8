// Reports of the project's state.

#include "editor/VudovaModel.h"
#include "model/EnumCases.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"

#include <algorithm>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

// Prints up to four kinds of report line. The states and project lines come out in each run, the
// camera line needs a selected region, and the overlay lines need a selected scene. Nothing in the
// model is changed.
Task check(Command& c)
{
    const VudovaModel& model = c.model();
    c.print(QStringLiteral("states: ") + report::state(model.planState()) + u' ' + report::state(model.runState()));
    c.print(QStringLiteral("project: ") + model.title() + QStringLiteral(", ")
        + QString::number(model.script().steps.size()) + QStringLiteral(" scenes, ")
        + QString::number(model.currentVoice().size()) + QStringLiteral(" lines, ") + report::number(model.duration())
        + QStringLiteral("s, edited ") + report::truth(model.hasChanges()) + QStringLiteral(", capture ")
        + report::truth(model.recording().has_value()) + QStringLiteral(", toolbar ")
        + model.fileStatus().value_or(QStringLiteral("ready")));
    // A region without its own scale is shown with the auto zoom setting, so the line gives a
    // number in either case.
    if (const auto region = model.selectedRegion())
        c.print(QStringLiteral("camera: ") + report::point(region->focus) + u' '
            + report::number(region->scale.value_or(model.settings().autoZoomScale)));
    const auto& steps = model.script().steps;
    // With no selection the predicate is false for each step, so the search ends at end(), just as
    // it does for an id that is no longer in the script.
    const auto selected = std::find_if(steps.begin(), steps.end(),
        [&](const DemoStep& step) { return model.selectedStepID() && step.id == *model.selectedStepID(); });
    if (selected == steps.end())
        co_return;
    for (const StepEffect& effect : selected->effects)
        c.print(QStringLiteral("overlay: ") + storedName(effect.kind) + u' ' + report::number(effect.x) + u' '
            + report::number(effect.y));
}

// Prints one line per scene, numbered from 1, such as "shot 2: 3.5s, 1.0x, " for a second scene of
// 3.5 seconds with neither region nor caption.
Task showScript(Command& c)
{
    const VudovaModel& model = c.model();
    const auto& steps = model.script().steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const DemoStep& step = steps[i];
        // The first region that carries the step's id wins; later ones for the same step are not
        // looked at.
        const auto region = std::find_if(model.regions().begin(), model.regions().end(),
            [&](const ZoomRegion& zoom) { return zoom.stepID == step.id; });
        // Both a missing region and a region without a scale give 1.0 here, unlike check, which
        // falls back to the auto zoom setting.
        const double scale = region != model.regions().end() ? region->scale.value_or(1.0) : 1.0;
        c.print(QStringLiteral("shot ") + QString::number(i + 1) + QStringLiteral(": ") + report::number(step.duration)
            + QStringLiteral("s, ") + report::number(scale) + QStringLiteral("x, ") + step.caption.value_or(QString()));
    }
    // Nothing is awaited, so this co_return is what makes the function a coroutine that can return
    // a Task.
    co_return;
}

} // namespace

void addReportCommands(CommandTable& table)
{
    table.add(36, {{"check", "", "print the project report"}}, check);
    table.add(37, {{"showScript", "", "print one line per scene"}}, showScript);
}

} // namespace kestrava
