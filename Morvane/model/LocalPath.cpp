/*
 * Turns incoming path text and file URLs into absolute, cleaned paths, or none when a name would
 * not survive the trip between bytes and text. URLs are reduced to bytes, checked, and then passed
 * on to the same routine as plain paths.
 */
#include "model/LocalPath.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kestrava {

namespace {

// The current folder as the system spells it; empty when it cannot be read.
QByteArray currentFolderBytes()
{
    std::vector<char> buffer(4096);
    // ERANGE means the buffer is too small, so it doubles from 4096 to 8192 and onwards; another
    // error ends the search with an empty result.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.data());
}

} // namespace

bool LocalPath::faithful(const QByteArray& bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

std::optional<QString> LocalPath::absolute(const QString& path)
{
    // The replacement character encodes and decodes unchanged, so the round trip alone would let
    // it through.
    if (path.contains(QChar::ReplacementCharacter) || !faithful(QFile::encodeName(path)))
        return std::nullopt;
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    const QByteArray folder = currentFolderBytes();
    if (folder.isEmpty() || !faithful(folder))
        return std::nullopt;
    return QDir::cleanPath(QDir(QFile::decodeName(folder)).absoluteFilePath(path));
}

std::optional<QString> LocalPath::ofUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    // Decoded to raw bytes rather than text, so that a sequence such as %FF reaches the check
    // before a text conversion can replace it.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (bytes.isEmpty() || !faithful(bytes))
        return std::nullopt;
    return absolute(QFile::decodeName(bytes));
}

} // namespace kestrava
