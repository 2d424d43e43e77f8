/*
 * Tells whether a scene is free of NaN and infinity, looking at its duration, its action and its
 * effects.
 */
#include "editor/Numbers.h"

namespace kestrava::numbers {

namespace {

bool finiteAction(const StepAction& action)
{
    if (const auto* scroll = action.as<StepAction::Scroll>())
        return std::isfinite(scroll->deltaY);
    if (const auto* wait = action.as<StepAction::Wait>())
        return std::isfinite(wait->seconds);
    if (const auto* zoom = action.as<StepAction::Zoom>())
        return std::isfinite(zoom->scale);
    // Other actions pass unchecked, so a new kind that carries a number needs its own test above.
    return true;
}

} // namespace

bool finite(const DemoStep& step)
{
    // A scene without effects passes this part, as all_of is true for an empty range.
    return std::isfinite(step.duration) && finiteAction(step.action)
        && std::all_of(step.effects.begin(), step.effects.end(), [](const StepEffect& effect) {
               return std::isfinite(effect.x) && std::isfinite(effect.y) && std::isfinite(effect.size)
                   && std::isfinite(effect.start) && std::isfinite(effect.end);
           });
}

} // namespace kestrava::numbers
