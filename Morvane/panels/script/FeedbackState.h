#pragma once

#include "editor/ModelStates.h"

#include <QString>

#include <optional>

namespace kestrava {

class VudovaModel;

// The one line above the composer card: the failure, the running AI work or the last result, first match wins.
struct FeedbackState {
    enum class Kind { none, failure, working, revision, video, voice };

    struct Input {
        PlanState plan = {};
        bool lastAttempt = false;
        bool revisionActive = false;
        bool directingShots = false;
        std::optional<QString> revisionNotice = {};
        std::optional<QString> videoNotice = {};
        VoiceState voice = {};
        bool canUndo = false;
        bool locked = false;
        bool needsSignIn = false;
        bool signedOut = false;
    };

    Kind kind = Kind::none;
    QString text;
    // Failure: "Try another address…".
    bool tryAnotherAddress = false;
    // Revision: "Undo".
    bool canUndo = false;
    // Video notice: "Sign in" and "Try again"; its buttons are disabled while the script is locked.
    bool signIn = false;
    bool tryAgain = false;
    bool buttonsEnabled = true;

    static FeedbackState of(const Input& input);
    static Input input(const VudovaModel& model);

    bool operator==(const FeedbackState&) const = default;
};

} // namespace kestrava
