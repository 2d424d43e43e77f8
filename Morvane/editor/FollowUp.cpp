/*
 * Brings the document back in line once its script has changed. scriptChanged clears what belonged
 * to the old take, rebuilds the zoom regions and removes voice clips whose step is gone.
 * discardRecording does the clearing, and restore uses it too when playback can't be kept.
 */
#include "editor/VudovaModel.h"

#include "model/SampleProject.h"

#include <algorithm>

namespace kestrava {

void VudovaModel::scriptChanged()
{
    const Batch batch(*this);
    pause();
    setBeforeEffects({});
    setEffectNotice(std::nullopt);
    discardRecording();
    setStepStatus({});
    setRunState(RunState::idle());
    setRegions(SampleProject::zoomRegions(document_.script, {}));

    const auto& steps = document_.script.steps;
    // The ids are gathered first because erasing a clip inside the loop would invalidate the
    // loop's own iterator.
    std::vector<QUuid> orphans;
    for (const auto& [id, clip] : document_.voice)
        if (std::none_of(steps.begin(), steps.end(), [&](const DemoStep& step) { return step.id == id; }))
            orphans.push_back(id);
    for (const QUuid& id : orphans) {
        unlinkPredecessor(id);
        editVoice([&](VoiceClips& clips) { clips.erase(id); });
    }

    // A playhead at 12 moves to 8 when the new script lasts 8. The selection follows from the
    // moved playhead, so it comes second.
    setPlayhead(std::min(playback_.playhead, duration()));
    setSelectedStepID(document_.script.stepID(playback_.playhead));
}

void VudovaModel::discardRecording()
{
    const Batch batch(*this);
    run_.renderTask.cancel();
    setRenderingCut(false);
    setDraft(std::nullopt);
    setRecording(std::nullopt);
    if (document_.settings.useMicrophone)
        setSettings([&] {
            VudovaSettings settings = document_.settings;
            settings.useMicrophone = false;
            return settings;
        }());
    playback_.playbackSetup.cancel();
    playback_.thumbnailTask.cancel();
    playback_.previewAudio.reset();
    if (playback_.player)
        setPlayer(nullptr);
    setThumbnails({});
    playback_.stripTask.cancel();
    setStrips({});
    setLiveEvents({});
    setMode(Mode::live);
    // A running export keeps its state, so its progress isn't replaced by idle.
    if (file_.exportState.kind != ExportState::Kind::exporting)
        setExportState(ExportState::idle());
}

} // namespace kestrava
