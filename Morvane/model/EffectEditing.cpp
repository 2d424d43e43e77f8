/*
 * Applies one edit to an effect and works out where the playhead should go. editEffect() yields a
 * fraction of the step, which effectRevealTime() turns into timeline seconds.
 */
#include "model/EffectEditing.h"

#include <algorithm>

namespace kestrava {

std::optional<double> editEffect(std::vector<StepEffect>& effects, const QUuid& id, EffectField field,
    const std::function<void(StepEffect&)>& change)
{
    const auto it = std::find_if(effects.begin(), effects.end(), [&](const StepEffect& e) { return e.id == id; });
    if (it == effects.end())
        return std::nullopt;
    change(*it);
    it->text = limitedEffectText(it->text);
    // Stops just inside the window: 0.2...0.6 seeks to 0.58, while 0.5...0.51 falls back to 0.5.
    return field == EffectField::end ? std::max(it->start, it->end - 0.02) : it->start;
}

std::optional<double> effectRevealTime(EffectField field, double seekFraction, const StepEffect& before,
    double stepStart, double stepDuration, double playhead)
{
    if (field != EffectField::start && field != EffectField::end) {
        const double position = (playhead - stepStart) / stepDuration;
        // The end is exclusive, so a playhead exactly on it counts as outside and is moved.
        if (position >= before.start && position < before.end)
            return std::nullopt;
    }
    return stepStart + stepDuration * seekFraction;
}

} // namespace kestrava
