#pragma once

#include "model/StepAction.h"

#include <QString>

namespace kestrava {

// The symbol that stands for a scene's action where the scene shows no picture.
struct ActionSymbol {
    static QString of(StepAction::Kind kind);
};

} // namespace kestrava
