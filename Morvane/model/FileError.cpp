/*
 * Maps file system failures to a small set of kinds, each carrying one sentence for the user. The
 * constructor fixes the sentence from the kind, so callers choose only a kind or pass an error
 * number.
 */
#include "model/FileError.h"

#include <cerrno>

namespace kestrava {

namespace {

// The switch has no default; the empty string after it is reached only by a value that is no
// enumerator.
QString describe(FileError::Kind kind)
{
    switch (kind) {
    case FileError::Kind::noSpace:
        return QStringLiteral("The disk is full. Free some space and try again.");
    case FileError::Kind::tooLarge:
        return QStringLiteral("The file is too large for this disk.");
    case FileError::Kind::noPermission:
        return QStringLiteral("You don’t have permission to use this file or folder.");
    case FileError::Kind::notFound:
        return QStringLiteral("The file or its folder doesn’t exist.");
    case FileError::Kind::readFailed:
        return QStringLiteral("The file couldn’t be read.");
    case FileError::Kind::writeFailed:
        return QStringLiteral("The file couldn’t be written.");
    case FileError::Kind::unnamedPath:
        return QStringLiteral(
            "The file’s path holds characters that can’t be read. Rename its folder or file and try again.");
    }
    return {};
}

} // namespace

FileError::FileError(Kind kind)
    : UserError(describe(kind))
    , kind_(kind)
{
}

// The direction matters only in the default branch: a full disk or a denied path reads the same
// for both. An exhausted quota counts as no space and a read-only file system as no permission. No
// error number leads to unnamedPath, which has to be constructed directly.
FileError FileError::fromErrno(int error, bool writing)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return FileError(Kind::noSpace);
    case EFBIG:
        return FileError(Kind::tooLarge);
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError(Kind::noPermission);
    case ENOENT:
    case ENOTDIR:
        return FileError(Kind::notFound);
    default:
        return FileError(writing ? Kind::writeFailed : Kind::readFailed);
    }
}

} // namespace kestrava
