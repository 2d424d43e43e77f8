#pragma once

#include "base/TaskHandle.h"
#include "editor/FirstCut.h"
#include "editor/ModelStates.h"

#include <optional>

namespace kestrava {

// The recording run and the first cut.
struct EditorRun {
    RunState runState;
    TaskHandle runTask;
    bool renderingCut = false;
    TaskHandle renderTask;
    std::optional<FirstCut> draft;
};

} // namespace kestrava
