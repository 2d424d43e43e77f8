#pragma once

#include "model/PlannerSource.h"

#include <QString>

namespace kestrava {

// The two display names of a planner source: the short title of pickers and labels, and the long name used
// where the user is told where data goes.
struct PlannerNames {
    static QString title(PlannerSource source);
    static QString visualName(PlannerSource source);
    // The stored value ("openAI"), the key of the source's chosen model.
    static QString stored(PlannerSource source);
};

} // namespace kestrava
