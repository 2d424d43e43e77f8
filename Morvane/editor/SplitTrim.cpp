#include "editor/VudovaModel.h"

#include "model/SceneCut.h"

#include <cmath>

namespace kestrava {

namespace {

constexpr double shortestScene = 0.5;
constexpr double longestScene = 3600;
constexpr double smallestChange = 1.0 / 600;

} // namespace

bool VudovaModel::canSplit() const
{
    return document_.recording && playback_.mode == Mode::review && !scriptLocked()
        && SceneCut::position(document_.script, playback_.playhead);
}

void VudovaModel::installFootage(
    const DemoScript& script, const VoiceClips& voice, const ZoomRegions& regions, const Recording& recording)
{
    run_.renderTask.cancel();
    setRenderingCut(false);
    setDraft(std::nullopt);
    setExportState(ExportState::idle());
    setFramingRegionID(std::nullopt);
    setBeforeEffects({});
    setScript(script);
    setVoice(voice);
    setRegions(regions);
    setRecording(recording);
}

void VudovaModel::splitScene()
{
    const Batch batch(*this);
    if (!canSplit())
        return;
    const std::optional<SceneCut> cut = SceneCut::make(project(), playback_.playhead);
    if (!cut)
        return;
    pause();
    remember(QStringLiteral("Split Scene"));
    installFootage(cut->script, cut->voice, cut->regions, cut->recording);
    StepStatuses statuses = document_.stepStatus;
    statuses.erase(cut->incomingID);
    if (const auto status = statuses.find(cut->sourceID); status != statuses.end())
        statuses[cut->incomingID] = status->second;
    setStepStatus(std::move(statuses));
    Thumbnails thumbnails = playback_.thumbnails;
    thumbnails.erase(cut->incomingID);
    if (const auto picture = thumbnails.find(cut->sourceID); picture != thumbnails.end())
        thumbnails[cut->incomingID] = picture->second;
    setThumbnails(std::move(thumbnails));
    setUpPlayback(cut->recording, true);
    selectStep(cut->incomingID);
}

void VudovaModel::adjustScene(QUuid id, SceneTrim::Edge edge, double duration, bool retime)
{
    const Batch batch(*this);
    if (playback_.mode != Mode::review || scriptLocked() || !document_.recording)
        return;
    if (!numbers::finite(duration) || duration < shortestScene || duration > longestScene)
        return;
    const std::optional<std::size_t> index = stepIndex(id);
    if (!index || std::abs(duration - document_.script.steps[*index].duration) < smallestChange)
        return;

    if (retime) {
        const DemoScript previous = document_.script;
        remember(QStringLiteral("Retime Scene"));
        editScript([&](DemoScript& script) { script.steps[*index].duration = duration; });
        if (document_.script.steps[*index].action.is<StepAction::Wait>())
            editScript([&](DemoScript& script) { script.steps[*index].action = StepAction::Wait{duration}; });
        recut(previous, id, {});
        return;
    }

    const std::optional<SceneTrim> trim = SceneTrim::make(project(), id, edge, duration);
    if (!trim)
        return;
    pause();
    remember(QStringLiteral("Trim Scene"));
    installFootage(trim->script, trim->voice, trim->regions, trim->recording);
    if (playback_.strips.contains(id))
        editStrips([&](Filmstrips& strips) { strips.erase(id); });
    setUpPlayback(trim->recording, true);
    seek(trim->previewTime);
}

} // namespace kestrava
