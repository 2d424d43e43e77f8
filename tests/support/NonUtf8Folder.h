#pragma once

#include "support/TempDir.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrava::test {

// A folder inside `dir` named "nonutf8-" and the bytes \xff\xfe, which no text spells, and a link to it under
// a plain name, through which a process can be started inside it (the process sees the folder's own name).
// Both go with it (the folder must be empty by then): the temporary folder cannot remove a name it cannot spell.
struct NonUtf8Folder {
    explicit NonUtf8Folder(const TempDir& dir)
        : bytes(QFile::encodeName(dir.path()) + "/nonutf8-\xff\xfe")
        , link(dir.file(QStringLiteral("nonutf8-link")))
    {
        made = ::mkdir(bytes.constData(), 0755) == 0 && ::symlink(bytes.constData(), QFile::encodeName(link)) == 0;
    }
    ~NonUtf8Folder()
    {
        ::unlink(QFile::encodeName(link).constData());
        ::rmdir(bytes.constData());
    }
    NonUtf8Folder(const NonUtf8Folder&) = delete;
    NonUtf8Folder& operator=(const NonUtf8Folder&) = delete;

    QByteArray bytes;
    QString link;
    bool made = false;
};

} // namespace kestrava::test
