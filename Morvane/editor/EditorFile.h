#pragma once

#include "base/TaskHandle.h"
#include "editor/ModelStates.h"
#include "model/ExportSettings.h"
#include "model/ProjectFile.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace kestrava {

// Opening, saving and exporting.
struct EditorFile {
    QUuid documentID = QUuid::createUuid();
    std::optional<QUrl> fileURL;
    // The snapshot last saved or opened.
    std::optional<ProjectFile> savedProject;
    // Label of a running open or save.
    std::optional<QString> fileStatus;
    std::optional<QString> fileError;
    ExportState exportState;
    ExportSettings::Format savedFormat = ExportSettings::Format::mp4;
    // The last saved export carried the signature mark.
    bool savedMarked = false;
    // Renewed at every saved export.
    QUuid saveID = QUuid::createUuid();
    TaskHandle exportTask;
    // The folder beside the destination that a running export writes into.
    std::optional<QString> exportFolder;
    // A running open or save.
    TaskHandle fileTask;
    // A file chooser being answered.
    TaskHandle dialogTask;
};

} // namespace kestrava
