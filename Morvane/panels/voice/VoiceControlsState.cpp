/*
 * Works out what the voice-over controls show, in two steps: `Input::of` copies the needed facts
 * out of the model, and `of` derives texts and visibility from that copy alone. The display rules
 * can therefore be tried with hand-made inputs and no model.
 */
#include "panels/voice/VoiceControlsState.h"

#include "editor/VudovaModel.h"

namespace kestrava {

VoiceControlsState::Input VoiceControlsState::Input::of(const VudovaModel& model)
{
    Input in;
    in.voice = model.voiceState();
    in.usingMic = model.usingMic();
    in.conflicts = in.usingMic ? 0 : model.voiceConflicts().size();
    in.pending = model.pendingVoiceSteps().size();
    in.hasTake = model.recording() && model.recording()->microphone.has_value();
    in.longPauses = model.hasLongPauses();
    in.reviewShown = model.walkthroughReview() != nullptr;
    in.revising = model.revisionActive();
    in.callToAction = model.voiceCTA();
    return in;
}

// `done` counts finished parts, so 2 of 5 reads "Part 3 of 5".
QString VoiceControlsState::progress(int done, int total)
{
    if (total == 1)
        return QString::fromUtf8("Recording narration…");
    if (total == 0)
        return QString::fromUtf8("Tightening…");
    return QStringLiteral("Part %1 of %2").arg(done + 1).arg(total);
}

VoiceControlsState VoiceControlsState::of(const Input& in)
{
    VoiceControlsState state;
    // Repeats the microphone rule of `Input::of` for inputs that were filled by hand.
    const std::size_t overlaps = in.usingMic ? 0 : in.conflicts;
    const bool generating = in.voice.kind == VoiceState::Kind::generating;
    // Generating wins over failed, and failed over overlaps. A failure with two overlaps reads
    // "Voice failed", yet `fit` below is still offered.
    if (generating) {
        state.status = Status::generating;
        state.statusText = progress(in.voice.done, in.voice.total);
    } else if (in.voice.kind == VoiceState::Kind::failed) {
        state.status = Status::failed;
        state.statusText = QStringLiteral("Voice failed");
        state.failure = in.voice.message;
    } else if (overlaps >= 1) {
        state.status = Status::overlaps;
        state.statusText = overlaps == 1 ? QStringLiteral("1 overlap") : QStringLiteral("%1 overlaps").arg(overlaps);
    }
    state.stop = generating;
    if (!generating) {
        // Tightening waits until nothing else is open: one pending line or one overlap is enough
        // to hide it.
        state.tighten = in.longPauses && overlaps == 0 && in.pending == 0 && !in.reviewShown && !in.revising;
        state.soundMenu = in.hasTake;
        state.fit = overlaps >= 1;
        state.generate = !in.hasTake && in.pending > 0;
        state.generateText = overlaps == 0;
    }
    state.generateLabel = in.callToAction;
    // While lines are pending the waveform belongs to the generate button, so the settings button
    // switches to the sliders.
    state.settingsSymbol = in.pending > 0 ? QStringLiteral("slider.horizontal.3") : QStringLiteral("waveform");
    state.settingsEnabled = !generating;
    return state;
}

} // namespace kestrava
