/*
 * Works out what the composer shows and allows as a plain value. input() copies the needed facts
 * out of the model, and of() turns them into a ComposerState without reading the model, so equal
 * inputs give equal states that can be compared.
 */
#include "panels/script/ComposerState.h"

#include "editor/VudovaModel.h"
#include "model/PlannerNames.h"

#include <algorithm>

namespace kestrava {

bool ComposerState::hasContent(const QString& text)
{
    // An empty text and one of only spaces or line breaks both count as no content.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
}

// Plan mode is chosen only when all three are false; a recording, progress or a run each leads to
// edit mode.
bool ComposerState::planModeFor(bool hasRecording, bool hasProgress, bool running)
{
    return !hasRecording && !hasProgress && !running;
}

ComposerState ComposerState::of(const Input& input)
{
    ComposerState state;
    const bool plan = input.editingPlan;
    // Edit mode needs steps to work on, while a plan may start from an empty script. With text, no
    // lock and no changed address, a script without steps can thus be submitted in plan mode but
    // not in edit mode.
    state.canSubmit = !input.locked && !input.addressChanged && hasContent(input.text) && (plan || input.hasSteps);
    // A changed address blocks submitting in both modes, and its row appears only while the script
    // is unlocked.
    state.showsAddressRow = input.addressChanged && !input.locked;
    state.createLabel = input.source == PlannerSource::builtIn || input.needsSignIn
        ? QStringLiteral("Create local video")
        : QStringLiteral("Create video");
    // Each mode fills either sendText or sendSymbol and leaves the other empty.
    if (plan) {
        state.modeSymbol = QStringLiteral("list.bullet.indent");
        state.modeTitle = QStringLiteral("Recording plan");
        state.placeholder = QString::fromUtf8("Describe what to click or show…");
        state.sendText = QStringLiteral("Plan");
        state.sendHelp = QStringLiteral("Replace the recording plan");
    } else {
        state.modeSymbol = QStringLiteral("wand.and.stars");
        state.modeTitle = QStringLiteral("Edit with AI");
        state.placeholder = QString::fromUtf8("Try “Make a 10s cut” or “Zoom in on this scene”");
        state.sendSymbol = QStringLiteral("arrow.up");
        state.sendHelp = QStringLiteral("Apply edit to the current script");
    }
    // The built-in planner cannot edit: edit mode asks for a model.
    state.chip = input.source == PlannerSource::builtIn && !plan ? QStringLiteral("Choose AI model")
                                                                 : PlannerNames::title(input.source);
    // An active revision is tested first, so stop wins over the spinner when the plan state is
    // busy too. With neither, the default `send` remains.
    if (input.revisionActive)
        state.trailing = Trailing::stop;
    else if (input.plan == PlanState::Kind::planning || input.plan == PlanState::Kind::editingEffects)
        state.trailing = Trailing::spinner;
    state.showsDirectScenes = input.hasRecording;
    state.showsPlanRecording = !input.walkthrough;
    state.showsSuggestions = !plan;
    return state;
}

ComposerState::Input ComposerState::input(const VudovaModel& model, bool editingPlan)
{
    Input input;
    input.editingPlan = editingPlan;
    input.locked = model.scriptLocked();
    input.addressChanged = model.addressChanged();
    // Each mode reads its own text from the model, so a prompt typed in one does not count as
    // content in the other.
    input.text = editingPlan ? model.prompt() : model.revisionPrompt();
    input.hasSteps = !model.script().steps.empty();
    input.walkthrough = model.script().capture.has_value();
    input.hasRecording = model.recording().has_value();
    input.source = model.plannerSource();
    input.needsSignIn = model.needsSignIn();
    input.revisionActive = model.revisionActive();
    input.plan = model.planState().kind;
    return input;
}

} // namespace kestrava
