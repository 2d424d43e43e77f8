/*
 * Cuts a step's effects to a window of the step and rescales their times to fractions of that
 * window.
 */
#include "model/VisibleEffects.h"

#include <algorithm>

namespace kestrava {

std::vector<StepEffect> visibleEffects(const DemoStep& step, double a, double b, bool fresh)
{
    std::vector<StepEffect> kept;
    if (!(a < b))
        return kept;
    for (const StepEffect& effect : step.effects) {
        if (!(b > effect.start && a < effect.end))
            continue;
        StepEffect copy = effect;
        if (fresh)
            copy.id = QUuid::createUuid();
        // Window 0.5 to 1 turns an effect at 0.25 to 0.75 into 0 to 0.5. Capping the start at 0.9
        // leaves room for a length of at least 0.1.
        copy.start = std::min(std::max((effect.start - a) / (b - a), 0.0), 0.9);
        copy.end = std::min(std::max(copy.start + 0.1, (effect.end - a) / (b - a)), 1.0);
        kept.push_back(std::move(copy));
    }
    return kept;
}

} // namespace kestrava
