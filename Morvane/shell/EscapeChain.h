#pragma once

#include "capture/WalkthroughSession.h"

#include <optional>

namespace kestrava {

class VudovaModel;

// What the Escape key stops or closes in the editor window: the most urgent thing first, one step a press.
struct EscapeChain {
    enum class Action {
        stopTake,
        cancelSession,
        cancelCreation,
        cancelRun,
        stopRevision,
        leaveFocusMode,
        pause,
        closeTools
    };

    struct Facts {
        // The phase of the walkthrough session, when one exists.
        std::optional<WalkthroughSession::Phase::Kind> session;
        bool creating = false;
        bool running = false;
        bool revising = false;
        bool focusMode = false;
        bool playing = false;
    };

    static Action choose(const Facts& facts);
    static Facts of(const VudovaModel& model);
    // Chooses for the model's state and does it.
    static void press(VudovaModel& model);
};

} // namespace kestrava
