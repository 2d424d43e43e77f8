#pragma once

#include "export/ExportFolder.h"
#include "model/ExportSettings.h"

#include <QString>

#include <optional>

namespace kestrava {

// Where an export is written: a private folder beside the destination (ExportFolder), whose movie is moved over
// the destination only when it is complete. Dropped before, it goes with the folder and leaves any earlier file
// at the destination as it was.
class ExportDestination {
public:
    // Why no movie can be written at `destination`, as the C library's error number: ENOENT or ENOTDIR when
    // its folder is missing, EACCES or EROFS when that folder cannot be written, EEXIST when something other
    // than a regular file this user may write stands at the destination (a folder, a device, a pipe, a socket,
    // a read-only file; a link is replaced itself); 0 when it can take one.
    static int refusal(const QString& destination);

    // Throws ExportError (cannotStart) with the sentence of the refusal, if any.
    static void check(const QString& destination);

    // Checks the destination first. Throws ExportError (cannotStart).
    ExportDestination(const QString& destination, ExportSettings::Format format);

    // Not yet existing; the writer creates it.
    const QString& temporary() const { return folder_->movie(); }

    // Renames the temporary file over the destination in one step and flushes the folder.
    // Throws ExportError (encoder).
    void place();

private:
    std::optional<ExportFolder> folder_;
};

} // namespace kestrava
