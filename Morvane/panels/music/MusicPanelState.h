#pragma once

#include "editor/ModelStates.h"
#include "model/MusicBrief.h"

#include <QString>

#include <optional>

namespace kestrava {

class VudovaModel;

// What the music panel shows, from the model's music state. Pure, so each case of the panel is one row of a table.
struct MusicPanelState {
    struct Input {
        bool hasVoiceKey = false;
        bool hasTrack = false;
        std::optional<MusicOperation> operation;
        bool hasIssue = false;
        bool scriptLocked = false;
        bool hasSteps = false;
        MusicBrief brief;

        static Input of(const VudovaModel& model);
    };

    // The composer's last row: the running work, the generate button or the key prompt.
    enum class Action { progress, generate, connect };

    bool errorRow = false;
    bool importEnabled = false;
    bool mix = false;
    bool mixEnabled = false;
    // While importing only the progress row shows below the mix; otherwise the composer.
    bool importProgress = false;
    bool composer = true;
    bool styleEnabled = true;
    bool description = false;
    Action action = Action::connect;
    QString generateTitle;
    bool generateEnabled = false;

    static MusicPanelState of(const Input& input);
};

} // namespace kestrava
