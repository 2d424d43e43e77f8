#include "export/ExportFolder.h"

#include "base/Cancelled.h"
#include "export/ExportDestination.h"
#include "model/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace kestrava {

namespace {

constexpr std::size_t copyChunk = 8 * 1024 * 1024;

struct Descriptor {
    explicit Descriptor(int value)
        : fd(value)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
};

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

const QString folderPrefix = QStringLiteral(".kestrava-export-");

bool isExportFolder(const QString& name)
{
    const QString id = name.mid(folderPrefix.size());
    return name.startsWith(folderPrefix) && id.size() == 36 && !QUuid::fromString(id).isNull();
}

// What exports of earlier versions, which took no lock, left beside their destination: the movie's part file
// ("..kestrava-<id>.mp4.<id>.partial"), the finished movie not yet moved into place (".kestrava-<id>.mp4" or
// ".gif") and the animation's own temporary file (".kestrava-<id>.gif.XXXXXX").
bool isEarlierPart(const QString& name)
{
    static const QString id = QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(?:\\.kestrava-%1\\.mp4\\.%1\\.partial|kestrava-%1\\.mp4"
                       "|kestrava-%1\\.gif(?:\\.[A-Za-z0-9]{6})?)$")
            .arg(id));
    return pattern.match(name).hasMatch();
}

void flushFolder(const QString& folder)
{
    const Descriptor directory(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.fd >= 0)
        ::fsync(directory.fd);
}

} // namespace

ExportFolder::ExportFolder(const QString& destination, ExportSettings::Format format)
    : destination_(QFileInfo(destination).absoluteFilePath())
{
    if (const int refusal = ExportDestination::refusal(destination_))
        throw FileError::fromErrno(refusal, true);
    const QString folder = QFileInfo(destination_).absolutePath();
    PartLock::removeLeftovers(folder, isExportFolder);
    PartLock::removeUnopened(folder, isEarlierPart);
    path_ = QDir(folder).filePath(folderPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (::mkdir(native(path_).constData(), 0700) != 0)
        throw FileError::fromErrno(errno, true);
    try {
        lock_.emplace(path_);
    } catch (const FileError&) {
        remove(path_);
        throw;
    }
    movie_ = QDir(path_).filePath(
        format == ExportSettings::Format::gif ? QStringLiteral("Kestrava.gif") : QStringLiteral("Kestrava.mp4"));
}

ExportFolder::~ExportFolder()
{
    remove(path_);
}

void ExportFolder::copy(const QString& file, const std::stop_token& token) const
{
    throwIfCancelled(token);
    const Descriptor in(::open(native(file).constData(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0)
        throw FileError::fromErrno(errno, false);
    struct stat status { };
    if (::fstat(in.fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw FileError(FileError::Kind::readFailed);
    const Descriptor out(::open(native(movie_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.fd < 0)
        throw FileError::fromErrno(errno, true);
    off_t offset = 0;
    while (offset < status.st_size) {
        throwIfCancelled(token);
        const auto left = static_cast<std::size_t>(status.st_size - offset);
        const ssize_t sent = ::sendfile(out.fd, in.fd, &offset, std::min(left, copyChunk));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            throw FileError::fromErrno(errno, true);
        if (sent == 0)
            throw FileError(FileError::Kind::readFailed);
    }
    throwIfCancelled(token);
    if (::fsync(out.fd) != 0)
        throw FileError::fromErrno(errno, true);
}

void ExportFolder::place()
{
    if (const int refusal = ExportDestination::refusal(destination_))
        throw FileError::fromErrno(refusal, true);
    if (std::rename(native(movie_).constData(), native(destination_).constData()) != 0)
        throw FileError::fromErrno(errno, true);
    flushFolder(QFileInfo(destination_).absolutePath());
}

void ExportFolder::remove(const QString& path)
{
    if (!path.isEmpty())
        QDir(path).removeRecursively();
}

} // namespace kestrava
