#include "editor/VudovaModel.h"

#include "model/SampleProject.h"
#include "speech/VoiceTiming.h"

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

} // namespace kestrava
