#pragma once

#include "model/DemoStep.h"

#include <utility>

namespace kestrava::test {

// A step of the given action and length, everything else at its default.
inline DemoStep stepOf(StepAction action, double duration)
{
    DemoStep step;
    step.action = std::move(action);
    step.duration = duration;
    return step;
}

} // namespace kestrava::test
