#include "export/ExportDestination.h"

#include "model/ExportError.h"
#include "model/FileError.h"
#include "model/PathOccupant.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestrava {

int ExportDestination::refusal(const QString& destination)
{
    const QString file = QFileInfo(destination).absoluteFilePath();
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    struct stat status { };
    if (::stat(folder.constData(), &status) != 0)
        return errno == ENOTDIR ? ENOTDIR : ENOENT;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return errno == EROFS ? EROFS : EACCES;
    const PathOccupant occupant = occupantOf(file);
    return occupant == PathOccupant::readOnlyFile || occupant == PathOccupant::other ? EEXIST : 0;
}

void ExportDestination::check(const QString& destination)
{
    switch (refusal(destination)) {
    case 0:
        return;
    case ENOENT:
    case ENOTDIR:
        throw ExportError::cannotStart(QStringLiteral("the destination folder does not exist"));
    case EEXIST:
        throw ExportError::cannotStart(QStringLiteral("the destination is not a file that can be replaced"));
    default:
        throw ExportError::cannotStart(QStringLiteral("the destination folder cannot be written"));
    }
}

ExportDestination::ExportDestination(const QString& destination, ExportSettings::Format format)
{
    check(destination);
    try {
        folder_.emplace(destination, format);
    } catch (const FileError&) {
        throw ExportError::cannotStart(QStringLiteral("the destination folder cannot be written"));
    }
}

void ExportDestination::place()
{
    try {
        folder_->place();
    } catch (const FileError&) {
        throw ExportError::encoder(QStringLiteral("the finished file could not be moved into place"));
    }
}

} // namespace kestrava
