#pragma once

#include "base/TaskHandle.h"
#include "editor/ModelStates.h"
#include "model/PlannerSource.h"
#include "model/StepEffect.h"

#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace kestrava {

// Model id per planner source, keyed by the source's stored value.
using ChosenModels = std::map<QString, QString>;
using EffectBackups = std::map<QUuid, std::vector<StepEffect>>;

// AI planning, revision and creation.
struct EditorAI {
    PlannerSource plannerSource = PlannerSource::kestrava;
    ChosenModels chosenModels;
    bool showPlannerSettings = false;
    PlanState planState;
    // Label of the running creation step.
    std::optional<QString> progressLabel;
    QString revisionPrompt;
    // Cleared by every new undo step.
    std::optional<QString> revisionNotice;
    bool revisionActive = false;
    TaskHandle revisionTask;
    QString effectPrompt;
    std::optional<QString> effectNotice;
    // Effects of scenes before the last AI effects edit, for taking it back.
    EffectBackups beforeEffects;
    bool directingShots = false;
    std::optional<QString> directorIssue;
    std::optional<QString> videoNotice;
    bool retryVideo = false;
    // Absolute address of the last make-video attempt.
    std::optional<QString> lastAttempt;
    TaskHandle creationTask;
    // Plan generation or an AI effects edit; stopped with the creation work.
    TaskHandle planTask;
};

} // namespace kestrava
