#include "editor/VudovaModel.h"

namespace kestrava {

VoiceClips VudovaModel::currentVoice() const
{
    std::map<QUuid, const std::optional<QString>*> narration;
    for (const DemoStep& step : document_.script.steps)
        narration.emplace(step.id, &step.narration);
    VoiceClips current;
    for (const auto& [id, clip] : document_.voice) {
        const auto step = narration.find(id);
        if (step != narration.end() && *step->second && **step->second == clip.text)
            current.emplace(id, clip);
    }
    return current;
}

void VudovaModel::unlinkPredecessor(const QUuid& step)
{
    const Batch batch(*this);
    editVoice([&](VoiceClips& clips) {
        for (auto& [id, clip] : clips)
            if (clip.continuation == step)
                clip.continuation.reset();
    });
}

void VudovaModel::stopTranscription()
{
    const Batch batch(*this);
    walkthrough_.transcriptionTask.cancel();
    if (const auto& review = walkthrough_.walkthroughNotes)
        review->setTranscribing(std::nullopt);
    // The review alone reports this end, which may open the gate.
    gateMayOpen();
}

} // namespace kestrava
