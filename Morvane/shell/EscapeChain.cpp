/*
 * Maps the editor's state to a single action for the Escape key. press() gathers the facts with
 * of(), lets choose() pick the first that applies, and carries it out on the model; choose()
 * itself touches no model.
 */
#include "shell/EscapeChain.h"

#include "editor/VudovaModel.h"

namespace kestrava {

EscapeChain::Action EscapeChain::choose(const Facts& facts)
{
    // A session outranks everything else: with a take recording during playback, the first press
    // stops the take and playback goes on to a later press.
    if (facts.session)
        return *facts.session == WalkthroughSession::Phase::Kind::recording ? Action::stopTake : Action::cancelSession;
    if (facts.creating)
        return Action::cancelCreation;
    if (facts.running)
        return Action::cancelRun;
    if (facts.revising)
        return Action::stopRevision;
    if (facts.focusMode)
        return Action::leaveFocusMode;
    if (facts.playing)
        return Action::pause;
    return Action::closeTools;
}

EscapeChain::Facts EscapeChain::of(const VudovaModel& model)
{
    Facts facts;
    if (const auto& session = model.walkthrough())
        facts.session = session->phase().kind;
    // A progress label is what marks a creation as under way.
    facts.creating = model.progressLabel().has_value();
    facts.running = model.runState().kind == RunState::Kind::running;
    facts.revising = model.revisionActive();
    facts.focusMode = model.focusMode();
    facts.playing = model.isPlaying();
    return facts;
}

void EscapeChain::press(VudovaModel& model)
{
    switch (choose(of(model))) {
    case Action::stopTake:
        // The session can be dereferenced here and in the next case, since both actions are chosen
        // only when of() found one.
        model.walkthrough()->stop();
        break;
    case Action::cancelSession:
        model.walkthrough()->cancel();
        break;
    case Action::cancelCreation:
        model.cancelCreation();
        break;
    case Action::cancelRun:
        model.stopAgent();
        break;
    case Action::stopRevision:
        model.stopRevision();
        break;
    case Action::leaveFocusMode:
        model.setFocusMode(false);
        break;
    case Action::pause:
        model.pause();
        break;
    case Action::closeTools:
        model.closeTools();
        break;
    }
}

} // namespace kestrava
