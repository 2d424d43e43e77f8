#include "editor/VudovaModel.h"

#include "model/SampleProject.h"
#include "speech/VoiceTiming.h"

#include <algorithm>

namespace kestrava {

void VudovaModel::paceVoice()
{
    const Batch batch(*this);
    VoiceClips clips = currentVoice();
    if (clips.empty())
        return;
    const DemoScript previous = document_.script;
    const bool preserveMic = document_.recording && document_.recording->microphone;
    DemoScript paced = VoiceTiming::paced(previous, clips, preserveMic);
    editVoice([&](VoiceClips& voice) {
        for (auto& [id, clip] : clips)
            voice.insert_or_assign(id, std::move(clip));
    });
    if (paced == previous)
        return;
    setScript(std::move(paced));
    if (!document_.recording)
        setRegions(SampleProject::zoomRegions(document_.script, {}));
    else
        recut(previous, std::nullopt, {});
}

void VudovaModel::fitStepsToVoice()
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    DemoScript fitted = VoiceTiming::fit(document_.script, document_.voice);
    if (fitted == document_.script)
        return;
    remember(QStringLiteral("Fit Steps to Voice"));
    const DemoScript previous = document_.script;
    setScript(std::move(fitted));
    recut(previous, panels_.selectedStepID, {});
}

void VudovaModel::moveVoice(const QUuid& step, double time)
{
    const Batch batch(*this);
    // A move while long work holds the project would be overwritten when that work installs its result.
    if (scriptLocked())
        return;
    const auto clip = document_.voice.find(step);
    const auto& steps = document_.script.steps;
    const auto owner = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& candidate) { return candidate.id == step; });
    if (clip == document_.voice.end() || owner == steps.end() || !numbers::finite(time))
        return;
    if (playback_.isPlaying)
        pause();
    remember(QStringLiteral("Move Voice"), QStringLiteral("move") + step.toString(QUuid::WithoutBraces).toUpper());
    const double limit = duration() - clip->second.duration;
    const double start = limit <= 0 ? 0 : std::clamp(time, 0.0, limit);
    const double stepStart = document_.script.startTimes()[std::size_t(owner - steps.begin())];
    editVoice([&](VoiceClips& clips) { clips.at(step).offset = start - stepStart; });
}

} // namespace kestrava
