/*
 * Reduces the model to a small snapshot and picks the one status to show from it. The order of the
 * tests in of(const State&) is the priority: progress, a running recording, a failed run, failed
 * steps, framing, page loading, and otherwise the default value.
 */
#include "panels/stage/StatusShown.h"

#include "editor/VudovaModel.h"

#include <algorithm>

namespace kestrava {

StatusShown::State StatusShown::State::of(const VudovaModel& model)
{
    State state;
    state.progressLabel = model.progressLabel();
    state.run = model.runState();
    for (const DemoStep& step : model.script().steps)
        state.steps.push_back(step.id);
    state.selected = model.selectedStepID();
    state.failedSteps = model.failedStepCount();
    state.aspectMismatch = model.recordingAspectMismatch();
    state.mode = model.mode();
    state.framing = model.editingFrame().has_value();
    state.load = model.loadState().kind;
    return state;
}

StatusShown StatusShown::of(const State& s)
{
    // Being set is what counts: even an empty label wins over all the states below.
    if (s.progressLabel)
        return {Kind::progress, *s.progressLabel};
    if (s.run.kind == RunState::Kind::running) {
        // Positions are shown from one: with the second of three steps selected the text is
        // "Recording step 2 of 3". No selection, or one that is not in the script, gives empty
        // text.
        const auto found = s.selected ? std::find(s.steps.begin(), s.steps.end(), *s.selected) : s.steps.end();
        if (found == s.steps.end())
            return {Kind::recording, {}};
        return {Kind::recording,
            QStringLiteral("Recording step %1 of %2").arg(found - s.steps.begin() + 1).arg(s.steps.size())};
    }
    if (s.run.kind == RunState::Kind::failed)
        return {Kind::error, s.run.message};
    if (s.failedSteps >= 1)
        return {Kind::failedSteps, failedSteps(s.failedSteps)};
    // Framing is offered in review and not while a zoom region is being framed.
    if (s.aspectMismatch && s.mode == EditorMode::review && !s.framing)
        return {Kind::framing, {}};
    if (s.load == PageLoadState::Kind::loading)
        return {Kind::loading, QStringLiteral("Loading page")};
    return {};
}

QString StatusShown::failedSteps(int count)
{
    return QString::number(count) + QStringLiteral(" step") + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" failed");
}

std::optional<QUuid> StatusShown::firstFailed(const DemoScript& script, const StepStatuses& statuses)
{
    // Walks the script and not the statuses, so "first" means script order, and a status whose
    // step is no longer in the script is ignored.
    for (const DemoStep& step : script.steps) {
        const auto status = statuses.find(step.id);
        if (status != statuses.end() && status->second.kind == StepStatus::Kind::failed)
            return step.id;
    }
    return std::nullopt;
}

} // namespace kestrava
