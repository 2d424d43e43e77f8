#include "model/PartLock.h"

#include "model/FileError.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestrava {

namespace {

// Opens `path` itself, a file or a folder, without following a link or waiting on a device.
int openItem(const QByteArray& path)
{
    return ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Same item behind the descriptor and the name (links are not followed).
bool sameItem(int fd, const QByteArray& path)
{
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace

PartLock::PartLock(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    fd_ = openItem(name);
    if (fd_ < 0)
        throw FileError::fromErrno(errno, true);
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || !sameItem(fd_, name)) {
        ::close(fd_);
        throw FileError::fromErrno(EBUSY, true);
    }
}

PartLock::~PartLock()
{
    ::close(fd_);
}

void PartLock::removeLeftovers(const QString& folder, const std::function<bool(const QString&)>& isPart)
{
    const QDir dir(folder);
    const QStringList names
        = dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!isPart(name))
            continue;
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        const int fd = openItem(native);
        if (fd < 0)
            continue;
        struct stat info { };
        const bool kind = ::fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
        if (kind && info.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameItem(fd, native)) {
            if (S_ISDIR(info.st_mode))
                QDir(path).removeRecursively();
            else
                ::unlink(native.constData());
        }
        ::close(fd);
    }
}

void PartLock::removeUnopened(const QString& folder, const std::function<bool(const QString&)>& isPart)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isPart(name))
            continue;
        const QByteArray native = QFile::encodeName(dir.filePath(name));
        const int fd = openItem(native);
        if (fd < 0)
            continue;
        struct stat info { };
        // A write lease is granted only while no other descriptor, in any process, has the file open, and it
        // keeps others from opening it until it is let go.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
            if (sameItem(fd, native))
                ::unlink(native.constData());
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
        }
        ::close(fd);
    }
}

} // namespace kestrava
