#include "panels/voice/VoicePanelState.h"

#include "editor/VudovaModel.h"
#include "shell/kit/Wording.h"

#include <algorithm>

namespace kestrava {

VoicePanelState::Input VoicePanelState::Input::of(const VudovaModel& model, bool setupOnly)
{
    Input in;
    in.setupOnly = setupOnly;
    in.hasTake = model.recording() && model.recording()->microphone.has_value();
    in.usingMic = model.usingMic();
    in.scriptLocked = model.scriptLocked();
    in.generating = model.voiceState().kind == VoiceState::Kind::generating;
    in.hasVoiceKey = model.hasVoiceKey();
    in.clips = model.currentVoice().size();
    in.pending = model.pendingVoiceSteps().size();
    const auto& steps = model.script().steps;
    in.stale = std::any_of(steps.begin(), steps.end(), [&](const DemoStep& step) { return model.voiceIsStale(step); });
    in.list = model.voiceListState();
    in.voiceID = model.voiceID();
    in.voiceModel = model.voiceModel();
    in.voices = model.voices();
    in.models = model.voiceModels();
    return in;
}

QString VoicePanelState::modelTitleOf(const std::vector<AIModel>& models, const QString& chosen)
{
    const auto found
        = std::find_if(models.begin(), models.end(), [&](const AIModel& model) { return model.id == chosen; });
    return found != models.end() ? found->name : QStringLiteral("Choose a model");
}

VoicePanelState VoicePanelState::of(const Input& in)
{
    VoicePanelState state;
    state.enabled = !in.generating;
    state.microphoneNote = !in.setupOnly && in.hasTake;
    const bool eligible = in.hasVoiceKey && in.pending == 0 && in.clips >= 2;
    const bool chosen = !in.voiceID.isEmpty() && !in.voiceModel.isEmpty();
    if (!in.setupOnly && in.usingMic) {
        state.speech = Speech::microphone;
        state.speechNote
            = QStringLiteral("Trim mic and video pauses on this Mac for free. AI narration uses ElevenLabs credits.");
    } else if (!in.setupOnly && in.clips > 0) {
        state.speech = Speech::generated;
        state.speechNote = eligible
            ? QStringLiteral(
                "Tightening runs on this Mac for free. Re-recording the full script uses ElevenLabs credits.")
            : QStringLiteral("Tightening runs on this Mac for free. New narration uses ElevenLabs credits.");
        state.reRecord = eligible;
        state.reRecordEnabled = eligible && chosen && !in.scriptLocked;
    } else {
        state.speechNote
            = QStringLiteral("New narration flows across scenes. Voice generation uses ElevenLabs credits.");
    }
    state.speechNote = Wording::adapt(state.speechNote);
    state.tightenEnabled = !in.scriptLocked;
    if (!in.setupOnly && in.list.kind == VoiceListState::Kind::loaded && in.pending > 0) {
        state.generate
            = in.pending == 1 ? QStringLiteral("Generate 1 voice line") : QStringLiteral("Generate narration");
        state.generateEnabled = chosen && !in.scriptLocked;
    }
    state.modelTitle = modelTitleOf(in.models, in.voiceModel);
    const auto voice
        = std::find_if(in.voices.begin(), in.voices.end(), [&](const Voice& v) { return v.id == in.voiceID; });
    if (voice != in.voices.end())
        state.selectedVoice = QStringLiteral("Selected \u00B7 ") + voice->name;
    state.staleNote = !in.setupOnly && in.stale;
    state.listHeight = state.microphoneNote ? 98 : 150;
    return state;
}

} // namespace kestrava
