/*
 * Reduces the model's many states to one message: input() copies them into a plain struct, and
 * of() decides from that copy alone, without reaching the model.
 */
#include "panels/script/FeedbackState.h"

#include "editor/VudovaModel.h"

namespace kestrava {

FeedbackState FeedbackState::of(const Input& input)
{
    FeedbackState state;
    // The order is the priority: with a failed plan and a revision running, the failure shows.
    // When nothing matches, the kind stays none and the text empty.
    if (input.plan.kind == PlanState::Kind::failed) {
        state.kind = Kind::failure;
        state.text = input.plan.message;
        state.tryAnotherAddress = input.lastAttempt;
    } else if (input.revisionActive) {
        state.kind = Kind::working;
        state.text
            = input.directingShots ? QString::fromUtf8("Directing scenes…") : QString::fromUtf8("Editing your script…");
    } else if (input.revisionNotice) {
        state.kind = Kind::revision;
        state.text = *input.revisionNotice;
        state.canUndo = input.canUndo && !input.locked;
    } else if (input.videoNotice) {
        state.kind = Kind::video;
        state.text = *input.videoNotice;
        // The two flags come from separate inputs: signed out while no sign-in is needed offers
        // both buttons.
        state.signIn = input.signedOut;
        state.tryAgain = !input.needsSignIn;
        state.buttonsEnabled = !input.locked;
    } else if (input.voice.kind == VoiceState::Kind::failed) {
        state.kind = Kind::voice;
        // remove() edits in place, hence the copy. A message without this text passes unchanged.
        state.text = QString(input.voice.message).remove(QStringLiteral("ElevenLabs request failed: "));
    }
    return state;
}

FeedbackState::Input FeedbackState::input(const VudovaModel& model)
{
    Input input;
    input.plan = model.planState();
    input.lastAttempt = model.lastAttempt().has_value();
    input.revisionActive = model.revisionActive();
    input.directingShots = model.directingShots();
    input.revisionNotice = model.revisionNotice();
    input.videoNotice = model.videoNotice();
    input.voice = model.voiceState();
    input.canUndo = model.canUndo();
    input.locked = model.scriptLocked();
    input.needsSignIn = model.needsSignIn();
    input.signedOut = !model.signedIn();
    return input;
}

} // namespace kestrava
