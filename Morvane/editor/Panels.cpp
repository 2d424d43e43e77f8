#include "editor/VudovaModel.h"

#include <algorithm>

namespace kestrava {

void VudovaModel::selectStep(const QUuid& id)
{
    const Batch batch(*this);
    if (isRunning())
        return;
    const auto& steps = document_.script.steps;
    const auto step = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& candidate) { return candidate.id == id; });
    if (step == steps.end())
        return;
    const double start = document_.script.startTimes().at(std::size_t(step - steps.begin()));
    if (playback_.isPlaying)
        pause();
    seek(start);
}

void VudovaModel::openEditor(const QUuid& id)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    selectStep(id);
    setFocusMode(false);
    closeTools();
    setShowSceneInspector(true);
}

void VudovaModel::closeTools()
{
    const Batch batch(*this);
    setShowEffects(false);
    setShowMusic(false);
    setInspectorOpen(false);
    setShowSceneInspector(false);
    setShowMotion(false);
    setEditingStepID(std::nullopt);
}

void VudovaModel::startWebsite()
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    pause();
    setShowNewVideo(true);
    editRequestAddressFocus([](int& count) { ++count; });
}

std::optional<PlannerConfig> VudovaModel::aiWriter()
{
    const Batch batch(*this);
    PlannerConfig config = plannerConfig();
    if (config.source != PlannerSource::builtIn && config.key && !config.key->isEmpty())
        return config;
    if (config.source == PlannerSource::kestrava)
        setShowAccount(true);
    else
        setShowPlannerSettings(true);
    return std::nullopt;
}

} // namespace kestrava
