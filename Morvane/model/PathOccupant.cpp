#include "model/PathOccupant.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestrava {

PathOccupant occupantOf(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    if (::lstat(name.constData(), &status) != 0)
        return errno == ENOENT ? PathOccupant::nothing : PathOccupant::other;
    if (S_ISLNK(status.st_mode))
        return PathOccupant::link;
    if (!S_ISREG(status.st_mode))
        return PathOccupant::other;
    // The super-user may write any file: a file without write permission bits is read-only all the same.
    const bool writable
        = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(name.constData(), W_OK) == 0;
    return writable ? PathOccupant::writableFile : PathOccupant::readOnlyFile;
}

} // namespace kestrava
