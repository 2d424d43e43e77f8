#pragma once

#include "base/Json.h"
#include "model/StepAction.h"
#include "model/StepEffect.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kestrava {

// One step of the script and one scene of the video.
struct DemoStep {
    static constexpr std::size_t maxEffects = 4;
    static constexpr double minDuration = 0.5;
    static constexpr double maxDuration = 20;
    static constexpr double defaultDuration = 2.5;

    QUuid id = QUuid::createUuid();
    StepAction action;
    std::optional<QString> caption;
    // Seconds on the timeline.
    double duration = defaultDuration;
    // Never blank.
    std::optional<QString> narration;
    std::vector<StepEffect> effects;

    // Readable label of the action ("Click “Sign up”", "Zoom 1.8x").
    QString title() const;
    // Name of the scene in lists and on the timeline.
    QString sceneTitle() const;
    // Changes the action to `kind`, keeping the current target where the new kind has one.
    void setKind(StepAction::Kind kind);

    // The flat stored form: the action's payload spread over "target", "text", "deltaY",
    // "seconds" and "scale". Durations are clamped to 0.5...20 s unless the reader's
    // context is a project archive.
    static DemoStep fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const DemoStep&) const = default;
};

} // namespace kestrava
