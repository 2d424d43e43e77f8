#pragma once

#include "model/DemoScript.h"
#include "model/PlannerSource.h"
#include "model/StepEffect.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kestrava {

// What the effects panel shows for the model's state: the selected scene, the effect on show and the texts of the
// pickers and buttons.
struct EffectChoices {
    // The selected scene, by its index in the script; none without a selection or for a stale one.
    static std::optional<std::size_t> step(const DemoScript& script, const std::optional<QUuid>& selected);
    // The effect `active` names in `step`, else the step's first; none without effects.
    static std::optional<std::size_t> shown(const DemoStep& step, const std::optional<QUuid>& active);
    // "2  ·  Click Pricing": the number counted from 1 and the title.
    static QString stepEntry(std::size_t index, const DemoStep& step);
    // "1  ·  Badge".
    static QString effectEntry(std::size_t index, const StepEffect& effect);
    // "Badge", the kind's raw value with a capital.
    static QString caption(StepEffect::Kind kind);
    // "badge".
    static QString raw(StepEffect::Kind kind);
    // The hint over the add buttons.
    static QString hint(const DemoStep& step);
    // Whether an add button may add one more effect.
    static bool hasRoom(const DemoStep& step);
    // The model button's text.
    static QString sourceName(PlannerSource source);
    // Whether "Add effects" can send the prompt.
    static bool canSend(const QString& prompt, PlannerSource source);
};

} // namespace kestrava
