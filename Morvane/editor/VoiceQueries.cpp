#include "editor/VudovaModel.h"

#include "speech/VoiceTiming.h"

#include <algorithm>

namespace kestrava {

bool VudovaModel::voiceIsStale(const DemoStep& step) const
{
    const auto clip = document_.voice.find(step.id);
    if (clip == document_.voice.end())
        return false;
    if (!step.narration || *step.narration != clip->second.text)
        return true;
    if (voice_.voiceID.isEmpty() || !voice_.hasVoiceKey)
        return false;
    return clip->second.voiceID != voice_.voiceID || clip->second.modelID != voice_.voiceModel;
}

std::vector<DemoStep> VudovaModel::pendingVoiceSteps() const
{
    std::vector<DemoStep> pending;
    for (const DemoStep& step : document_.script.steps)
        if (step.narration && (!document_.voice.contains(step.id) || voiceIsStale(step)))
            pending.push_back(step);
    return pending;
}

std::set<QUuid> VudovaModel::voiceConflicts() const
{
    if (usingMic())
        return {};
    return VoiceTiming::conflicts(currentVoice(), document_.script);
}

std::map<QUuid, VoicePlace> VudovaModel::voicePlaces() const
{
    const std::vector<DemoStep>& steps = document_.script.steps;
    const std::vector<double> starts = document_.script.startTimes();
    const std::set<QUuid> conflicts = voiceConflicts();
    std::map<QUuid, VoicePlace> places;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto clip = document_.voice.find(steps[i].id);
        const double offset = clip != document_.voice.end() ? clip->second.offset : 0;
        const double start = (i < starts.size() ? starts[i] : 0) + offset;
        places[steps[i].id] = {std::max(0.0, start), conflicts.contains(steps[i].id)};
    }
    return places;
}

} // namespace kestrava
