#pragma once

#include "editor/Revision.h"
#include "editor/UndoHistory.h"

#include <QString>

#include <optional>

namespace kestrava {

// Group key and media-clock time of the last mergeable edit.
struct LastEdit {
    QString key;
    double time = 0;
};

// The document's undo history.
struct EditorUndo {
    UndoHistory history;
    std::optional<LastEdit> lastEdit;
    // The state to roll back to when a make-video or recording run fails.
    std::optional<Revision> beforeCapture;
};

} // namespace kestrava
