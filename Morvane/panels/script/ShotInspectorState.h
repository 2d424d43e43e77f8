#pragma once

#include "model/PlannerSource.h"

#include <QString>

namespace kestrava {

// What the shot inspector shows, from the model and its two local fields.
struct ShotInspectorState {
    // The request section for the chosen source.
    enum class Request { none, chooseDirector, signIn, brief, tooManyScenes };

    static constexpr int sceneLimit = 60;
    static constexpr int briefLimit = 440;

    struct Input {
        bool directing = false;
        bool hasDirection = false;
        bool enabled = false;
        bool repeatPass = false;
        PlannerSource source = PlannerSource::builtIn;
        bool needsSignIn = false;
        int scenes = 0;
    };

    bool progress = false;
    bool header = false;
    bool controls = false;
    Request request = Request::none;
    // "Provider charges apply" beside "Direct scenes".
    bool charges = false;

    static ShotInspectorState of(const Input& input);
    // The first `briefLimit` user-perceived characters; never cuts a character made of several code points.
    static QString limitedBrief(const QString& brief);

    bool operator==(const ShotInspectorState&) const = default;
};

} // namespace kestrava
