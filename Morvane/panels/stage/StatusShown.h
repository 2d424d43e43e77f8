#pragma once

#include "capture/PageLoadState.h"
#include "editor/EditorDocument.h"
#include "editor/ModelStates.h"
#include "model/DemoScript.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kestrava {

class VudovaModel;

// What the stage's status line tells, by the first rule that holds.
struct StatusShown {
    enum class Kind { none, progress, recording, error, failedSteps, framing, loading };

    // The model's state the line follows.
    struct State {
        std::optional<QString> progressLabel;
        RunState run;
        std::vector<QUuid> steps;
        std::optional<QUuid> selected;
        int failedSteps = 0;
        bool aspectMismatch = false;
        EditorMode mode = EditorMode::live;
        bool framing = false;
        PageLoadState::Kind load = PageLoadState::Kind::idle;

        static State of(const VudovaModel& model);
    };

    Kind kind = Kind::none;
    // The line's text; the whole failure message for an error.
    QString text;

    static StatusShown of(const State& state);

    // "1 step failed", "3 steps failed".
    static QString failedSteps(int count);
    // The first scene in script order whose step failed.
    static std::optional<QUuid> firstFailed(const DemoScript& script, const StepStatuses& statuses);

    bool operator==(const StatusShown&) const = default;
};

} // namespace kestrava
