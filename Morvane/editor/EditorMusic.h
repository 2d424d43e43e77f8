#pragma once

#include "base/TaskHandle.h"
#include "editor/ModelStates.h"
#include "model/MusicBrief.h"

#include <QString>

#include <optional>

namespace kestrava {

// The music request and music work.
struct EditorMusic {
    MusicBrief musicBrief;
    std::optional<MusicOperation> musicOperation;
    std::optional<QString> musicIssue;
    TaskHandle musicTask;
};

} // namespace kestrava
