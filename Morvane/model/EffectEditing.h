#pragma once

#include "model/StepEffect.h"

#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace kestrava {

// The field of an effect that the effects editor changes.
enum class EffectField { kind, text, x, y, size, color, start, end };

// Applies `change` to the effect with `id` among `effects` and cuts its text to the limit.
// Returns where to seek afterwards, as a fraction of the step; none when no effect has the id.
std::optional<double> editEffect(std::vector<StepEffect>& effects, const QUuid& id, EffectField field,
    const std::function<void(StepEffect&)>& change);

// The timeline time the editor moves the playhead to after the edit, or none when it leaves
// the playhead alone: edits of the times always show the effect, other edits only when the
// playhead lay outside the effect's window as it was `before` the edit.
std::optional<double> effectRevealTime(EffectField field, double seekFraction, const StepEffect& before,
    double stepStart, double stepDuration, double playhead);

} // namespace kestrava
