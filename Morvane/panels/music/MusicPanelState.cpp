/*
 * Separates reading the model from deciding what the panel shows. Input::of takes a snapshot of
 * the model, and MusicPanelState::of maps that snapshot to flags and a title without touching the
 * model, so it can be tried with hand-made inputs.
 */
#include "panels/music/MusicPanelState.h"

#include "editor/VudovaModel.h"

namespace kestrava {

MusicPanelState::Input MusicPanelState::Input::of(const VudovaModel& model)
{
    Input input;
    input.hasVoiceKey = model.hasVoiceKey();
    input.hasTrack = model.music().has_value();
    input.operation = model.musicOperation();
    input.hasIssue = model.musicIssue().has_value();
    input.scriptLocked = model.scriptLocked();
    input.hasSteps = !model.script().steps.empty();
    input.brief = model.musicBrief();
    return input;
}

MusicPanelState MusicPanelState::of(const Input& input)
{
    MusicPanelState state;
    const bool busy = input.operation.has_value();
    state.errorRow = input.hasIssue;
    state.importEnabled = !input.scriptLocked;
    state.mix = input.hasTrack;
    state.mixEnabled = !input.scriptLocked;
    // Comparing an empty optional with a value gives false, so an idle panel shows no import row.
    state.importProgress = input.operation == MusicOperation::importing;
    state.composer = !state.importProgress;
    state.styleEnabled = !busy;
    state.description = input.brief.mood == MusicMood::custom;
    // Running work wins over the key. Busy without a key gives progress; idle without a key gives
    // connect.
    state.action = busy ? Action::progress : input.hasVoiceKey ? Action::generate : Action::connect;
    state.generateTitle = input.hasTrack ? QStringLiteral("Generate replacement") : QStringLiteral("Generate music");
    // Needs a prompt from the brief, an unlocked script and at least one step. With a key but an
    // empty script the button is therefore visible but disabled.
    state.generateEnabled = input.brief.prompt().has_value() && !input.scriptLocked && input.hasSteps;
    return state;
}

} // namespace kestrava
