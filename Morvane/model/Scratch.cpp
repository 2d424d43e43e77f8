#include "model/Scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <optional>

namespace kestrava {

namespace {

const QString folderPrefix = QStringLiteral("morvane-");

// A real folder (lstat: links are not followed) owned by this user.
bool ownedFolder(const QByteArray& path, struct stat& info)
{
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// "kestrava" in the user's cache folder, made private, or nothing when that cannot be had safely.
std::optional<QString> cacheBase()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home))
            return std::nullopt;
        cache = home + QStringLiteral("/.cache");
    }
    const QString base = QDir::cleanPath(cache + QStringLiteral("/kestrava"));
    QDir().mkpath(QDir::cleanPath(cache));
    const QByteArray native = QFile::encodeName(base);
    ::mkdir(native.constData(), 0700);
    struct stat info { };
    if (!ownedFolder(native, info))
        return std::nullopt;
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return std::nullopt;
    return base;
}

// The system's temporary folder when it exists, else /tmp: never the root or the working folder.
QString temporaryBase()
{
    const QString temp = qEnvironmentVariable("TMPDIR");
    if (QDir::isAbsolutePath(temp) && QFileInfo(temp).isDir())
        return QDir::cleanPath(temp);
    return QStringLiteral("/tmp");
}

// Large media belong on disk, not in the memory-backed runtime folder.
QString baseDirectory()
{
    static const QString base = cacheBase().value_or(temporaryBase());
    return base;
}

QString makeDirectory()
{
    const QString base = baseDirectory();
    const QString path = base + QLatin1Char('/') + folderPrefix + QString::number(Scratch::processID());
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0)
        return path;
    struct stat info { };
    if (errno == EEXIST && ownedFolder(native, info)) {
        // Left by an ended process of ours with the same id.
        if ((info.st_mode & 0077) != 0)
            ::chmod(native.constData(), 0700);
        return path;
    }
    if (errno != EEXIST)
        return path; // callers' writes fail with their own errors
    // Someone else's entry holds the name: never write into it.
    QByteArray pattern = native + "-XXXXXX";
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
    return QFile::decodeName(native + "-XXXXXX");
}

// The process id named by a folder, "morvane-" followed by a decimal 32-bit integer with an
// optional sign.
std::optional<int> folderProcess(const QString& name)
{
    if (!name.startsWith(folderPrefix))
        return std::nullopt;
    const QByteArray rest = name.mid(folderPrefix.size()).toLatin1();
    const char* begin = rest.constData();
    const char* end = begin + rest.size();
    if (begin != end && *begin == '+' && (begin + 1 == end || begin[1] != '-'))
        ++begin; // from_chars takes a minus sign but no plus sign
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

Scratch::Media::Media(QString path)
    : owner_(std::make_shared<const Owner>(std::move(path)))
{
}

const QString& Scratch::Media::path() const
{
    static const QString none;
    return owner_ ? owner_->path : none;
}

Scratch::Media::Owner::~Owner()
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    if (folder == QDir::cleanPath(Scratch::directory()))
        QFile::remove(path);
}

int Scratch::processID()
{
    static const int id = static_cast<int>(::getpid());
    return id;
}

QString Scratch::directory()
{
    static const QString path = makeDirectory();
    return path;
}

QString Scratch::file(const QString& prefix, const QString& ext)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return directory() + QLatin1Char('/') + prefix + QLatin1Char('-') + uuid + QLatin1Char('.') + ext;
}

void Scratch::remove()
{
    QDir(directory()).removeRecursively();
}

void Scratch::removeStale()
{
    QStringList bases{baseDirectory()};
    if (!bases.contains(temporaryBase()))
        bases.append(temporaryBase()); // where a run without a usable cache folder left its own
    for (const QString& base : bases) {
        const QStringList names
            = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            const std::optional<int> pid = folderProcess(name);
            if (!pid || *pid == processID())
                continue;
            if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH)
                continue;
            const QString path = base + QLatin1Char('/') + name;
            struct stat info { };
            if (!ownedFolder(QFile::encodeName(path), info))
                continue;
            QDir(path).removeRecursively();
        }
    }
}

} // namespace kestrava
