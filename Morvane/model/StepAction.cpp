/*
 * Finds the target of an action by trying each alternative that can have one; navigate, scroll and
 * wait give none.
 */
#include "model/StepAction.h"

namespace kestrava {

std::optional<QString> StepAction::target() const
{
    if (const auto* hover = as<Hover>())
        return hover->target;
    if (const auto* click = as<Click>())
        return click->target;
    if (const auto* type = as<Type>())
        return type->target;
    if (const auto* zoom = as<Zoom>())
        return zoom->target;
    return std::nullopt;
}

} // namespace kestrava
