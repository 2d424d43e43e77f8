#include "editor/VudovaModel.h"

#include "speech/VoiceTiming.h"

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

} // namespace kestrava
