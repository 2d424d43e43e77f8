#pragma once

#include "editor/ModelStates.h"
#include "model/AspectRatio.h"
#include "model/ExportSettings.h"
#include "model/FilmStyle.h"

#include <QString>

namespace kestrava {

class VudovaModel;

// What the stage header's three slots show.
struct HeaderSlots {
    enum class Context { none, framingHint, address, appliedTemplate, templateButton, exportSize };
    enum class Save { none, saveButton, preparing };
    enum class Action { none, cancel, formatPicker };

    // The model's state the slots follow.
    struct State {
        bool framing = false;
        EditorMode mode = EditorMode::live;
        bool locked = false;
        bool progress = false;
        RunState::Kind run = RunState::Kind::idle;
        bool aspectMismatch = false;
        int failedSteps = 0;
        // A camera template is active.
        bool film = false;
        bool showMotion = false;
        // The motion panel browses the templates of a goal other than the active template's.
        bool otherCollection = false;
        bool firstCut = false;
        bool renderingCut = false;
        bool hasScenes = false;

        static State of(const VudovaModel& model);
    };

    Context context = Context::none;
    Save save = Save::none;
    Action action = Action::none;

    static HeaderSlots of(const State& state);

    // "1920 × 1080   ·   60 fps": the size and rate the export writes.
    static QString exportSize(const ExportSettings& settings, AspectRatio aspect);
    // The active template's name, marked when it is the AI's pick.
    static QString templateTitle(const FilmStyle& film);

    bool operator==(const HeaderSlots&) const = default;
};

} // namespace kestrava
