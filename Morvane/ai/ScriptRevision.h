#pragma once

#include "base/Json.h"
#include "model/DemoScript.h"
#include "model/StepEffect.h"
#include "model/VoiceClip.h"
#include "model/ZoomRegion.h"

#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace kestrava {

// An AI answer to "Edit with AI": only the scenes it changes.
struct ScriptRevision {
    static constexpr std::size_t stepLimit = 60;
    static constexpr qsizetype contextLimit = 14000;

    // One changed scene.
    struct Line {
        // The scene's number, from 1.
        int index = 1;
        std::optional<QString> caption;
        std::optional<QString> narration;
        // Effects to add.
        std::optional<std::vector<StepEffect>> effects;
        // Seconds.
        std::optional<double> duration;
        // The scene's new zoom scale; kept in the zoom regions, not in the step.
        std::optional<double> zoom;

        static Line fromJson(const JsonReader& in);
        Json toJson() const;
        bool operator==(const Line&) const = default;
    };

    std::vector<Line> steps;

    // The compact JSON description of every scene sent with the request. Throws
    // PlannerError::api "Try a shorter script for AI edits." past 60 steps or 14,000 UTF-16 units.
    static QString context(const std::vector<DemoStep>& steps, const std::optional<QUuid>& selected,
        const std::map<QUuid, VoiceClip>& clips, const std::vector<ZoomRegion>& regions, double defaultScale);

    // Reads the answer from its first "{" to its last "}". Throws PlannerError::invalidPlan
    // without such a span and when it does not decode.
    static ScriptRevision parse(const QString& answer);

    // The steps after the revision; checks every line first, so a failing revision changes
    // nothing. Throws PlannerError::invalidPlan.
    std::vector<DemoStep> applying(const std::vector<DemoStep>& steps) const;

    // The zoom regions after the revision's zoom values, for the revised script.
    std::vector<ZoomRegion> reframing(const std::vector<ZoomRegion>& regions, const DemoScript& script) const;

    static ScriptRevision fromJson(const JsonReader& in);
    Json toJson() const;
    bool operator==(const ScriptRevision&) const = default;
};

} // namespace kestrava
