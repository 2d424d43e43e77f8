#pragma once

#include "base/Json.h"

#include <QString>

namespace kestrava {

// The resource files of the AI calls, read from the resource folder on every call.
class PlannerResources {
public:
    PlannerResources() = delete;

    // "Director.txt" for the mode "video", "Planner.txt" for every other mode. Throws
    // PlannerError::api "The planner instructions are missing. Reinstall Kestrava." when absent
    // and FileError when it cannot be read.
    static QString instructions(const QString& mode);

    // "VisualDirector.txt", the visual director's system text; PlannerError::api "The shot instructions are
    // missing. Reinstall Kestrava." when absent, FileError when it cannot be read.
    static QString shotInstructions();

    // "ShotSchema.json". Throws PlannerError::api "Reinstall Kestrava to restore the scene
    // tools." when absent, FileError when unreadable and JsonError when it is not JSON.
    static Json shotSchema();
};

} // namespace kestrava
