#include "export/ExportDestination.h"

#include "model/ExportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kestrava {

void ExportDestination::check(const QString& destination)
{
    const QFileInfo file(QFileInfo(destination).absoluteFilePath());
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        throw ExportError::cannotStart(QStringLiteral("the destination folder does not exist"));
    const QByteArray path = QFile::encodeName(folder.absoluteFilePath());
    if (::access(path.constData(), W_OK | X_OK) != 0)
        throw ExportError::cannotStart(QStringLiteral("the destination folder cannot be written"));
    // A link is replaced by the finished file; a folder cannot be.
    if (file.isDir() && !file.isSymLink())
        throw ExportError::cannotStart(QStringLiteral("a folder stands at the destination"));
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
