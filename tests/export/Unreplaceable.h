#pragma once

#include "support/TempDir.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace kestrava::test {

// Something an export must not replace, made in a test folder.
struct Unreplaceable {
    const char* what;
    QString path;
    mode_t type; // S_IFDIR, S_IFIFO, ...: still there once the export was refused
};

// A folder, a pipe, a socket, a device node (where this user may make one) and a read-only (0444) file,
// each named "<what>.mp4".
inline std::vector<Unreplaceable> unreplaceables(const TempDir& dir)
{
    std::vector<Unreplaceable> made;
    const auto native = [&](const char* name) { return QFile::encodeName(dir.file(QString::fromLatin1(name))); };
    if (::mkdir(native("folder.mp4").constData(), 0755) == 0)
        made.push_back({"a folder", dir.file(QStringLiteral("folder.mp4")), S_IFDIR});
    if (::mkfifo(native("pipe.mp4").constData(), 0644) == 0)
        made.push_back({"a pipe", dir.file(QStringLiteral("pipe.mp4")), S_IFIFO});
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = native("socket.mp4");
    if (socketPath.size() < static_cast<qsizetype>(sizeof(address.sun_path))) {
        std::memcpy(address.sun_path, socketPath.constData(), static_cast<std::size_t>(socketPath.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            made.push_back({"a socket", dir.file(QStringLiteral("socket.mp4")), S_IFSOCK});
        if (fd >= 0)
            ::close(fd);
    }
    // The device of /dev/null, under a name of the test's own.
    if (::mknod(native("device.mp4").constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        made.push_back({"a device node", dir.file(QStringLiteral("device.mp4")), S_IFCHR});
    const QString readOnly = dir.write(QStringLiteral("read-only.mp4"), "kept");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    made.push_back({"a read-only file", readOnly, S_IFREG});
    return made;
}

// Whether what was made at `item.path` is still there, of its kind.
inline bool stillThere(const Unreplaceable& item)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(item.path).constData(), &status) == 0 && (status.st_mode & S_IFMT) == item.type;
}

} // namespace kestrava::test
