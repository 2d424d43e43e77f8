#include "editor/VudovaModel.h"

#include "model/SampleProject.h"
#include "speech/VoiceTiming.h"

#include <algorithm>

namespace kestrava {

void VudovaModel::paceVoice()
{
    // A recorded project is re-timed once its scenes can be re-cut to the new lengths.
    VoiceClips clips = currentVoice();
    if (clips.empty() || document_.recording)
        return;
    const DemoScript previous = document_.script;
    DemoScript paced = VoiceTiming::paced(previous, clips, false);
    editVoice([&](VoiceClips& voice) {
        for (auto& [id, clip] : clips)
            voice.insert_or_assign(id, std::move(clip));
    });
    if (paced == previous)
        return;
    setScript(std::move(paced));
    setRegions(SampleProject::zoomRegions(document_.script, {}));
}

void VudovaModel::moveVoice(const QUuid& step, double time)
{
    // A move while long work holds the project would be overwritten when that work installs its result.
    if (scriptLocked())
        return;
    const auto clip = document_.voice.find(step);
    const auto& steps = document_.script.steps;
    const auto owner = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& candidate) { return candidate.id == step; });
    if (clip == document_.voice.end() || owner == steps.end())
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
