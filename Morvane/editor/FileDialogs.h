#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrava {

// The file choosers the editor's workflows ask the user through; the windows supply them, so the
// model never shows a dialog itself. None: the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // An existing file to open; `filters` as "Name (*.ext …)".
    virtual QCoro::Task<std::optional<QString>> chooseFile(QString title, QStringList filters) = 0;
    // A path to write to, proposing `suggestedName`.
    virtual QCoro::Task<std::optional<QString>> chooseDestination(
        QString title, QString suggestedName, QStringList filters) = 0;
};

} // namespace kestrava
