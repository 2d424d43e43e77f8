#pragma once

#include "model/DemoStep.h"
#include "model/StepEffect.h"

#include <vector>

namespace kestrava {

// The effects of `step` that show in the window [a, b] of its duration (fractions), with their times rescaled
// to the window; `fresh` gives the copies new ids.
std::vector<StepEffect> visibleEffects(const DemoStep& step, double a, double b, bool fresh);

} // namespace kestrava
