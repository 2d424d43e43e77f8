#pragma once

#include "editor/ModelStates.h"
#include "model/PlannerSource.h"

#include <QString>

namespace kestrava {

class VudovaModel;

// What the script composer shows and allows, from the model's state and its mode.
struct ComposerState {
    enum class Trailing { stop, spinner, send };

    struct Input {
        // Plan mode (true) or edit mode.
        bool editingPlan = false;
        bool locked = false;
        bool addressChanged = false;
        // The text of the mode: the prompt in plan mode, the revision prompt in edit mode.
        QString text = {};
        bool hasSteps = false;
        bool walkthrough = false;
        bool hasRecording = false;
        PlannerSource source = PlannerSource::builtIn;
        bool needsSignIn = false;
        bool revisionActive = false;
        PlanState::Kind plan = PlanState::Kind::idle;
    };

    bool canSubmit = false;
    // The address row ("Load only", "Create video") in place of the card.
    bool showsAddressRow = false;
    QString createLabel;
    QString modeSymbol;
    QString modeTitle;
    QString placeholder;
    // The send button's text in plan mode; in edit mode it shows the symbol.
    QString sendText;
    QString sendSymbol;
    QString sendHelp;
    QString chip;
    Trailing trailing = Trailing::send;
    bool showsDirectScenes = false;
    // "Plan Recording" for a web project, "Write Walkthrough Script" for a window walkthrough.
    bool showsPlanRecording = false;
    bool showsSuggestions = false;

    static ComposerState of(const Input& input);
    // The input for the model in the given mode.
    static Input input(const VudovaModel& model, bool editingPlan);
    // The mode a project takes when the composer appears or a recording comes or goes.
    static bool planModeFor(bool hasRecording, bool hasProgress, bool running);
    // Whether a text holds anything but whitespace.
    static bool hasContent(const QString& text);

    bool operator==(const ComposerState&) const = default;
};

} // namespace kestrava
