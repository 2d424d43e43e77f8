#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace kestrava {

// Paths as they come in: the command line, a hand-over from another start, the file dialogs, the
// snapshot words. A path whose bytes do not read as text and back unchanged would name another
// file once used, so it is refused (FileError::Kind::unnamedPath), never rewritten.
class LocalPath {
public:
    LocalPath() = delete;

    // Whether `bytes`, a path as the system spells it, survives decoding and encoding.
    static bool faithful(const QByteArray& bytes);

    // The absolute, cleaned form of `path` (a relative one is taken from the current folder), or
    // none when the text holds the character that stands for bytes that did not decode, or when
    // the current folder it is taken from does not survive.
    static std::optional<QString> absolute(const QString& path);

    // The path of a file URL, or none when it is no file URL or its bytes do not survive.
    static std::optional<QString> ofUrl(const QUrl& url);
};

} // namespace kestrava
