#include "export/ExportDestination.h"

#include "model/ExportError.h"
#include "model/PathOccupant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

ExportDestination::ExportDestination(const QString& destination, const QString& extension)
    : destination_(QFileInfo(destination).absoluteFilePath())
{
    check(destination_);
    const QFileInfo folder(QFileInfo(destination_).absolutePath());
    temporary_ = QDir(folder.absoluteFilePath())
                     .filePath(QStringLiteral(".kestrava-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
                         + QLatin1Char('.') + extension);
}

ExportDestination::~ExportDestination()
{
    if (!placed_)
        QFile::remove(temporary_);
}

void ExportDestination::place()
{
    if (std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(destination_).constData()) != 0)
        throw ExportError::encoder(QStringLiteral("the finished file could not be moved into place"));
    placed_ = true;
    const int folder = ::open(
        QFile::encodeName(QFileInfo(destination_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace kestrava
