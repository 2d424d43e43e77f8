#pragma once

#include <QString>

namespace kestrava {

// What stands at a path that a finished file is about to be renamed over. A link is judged itself, not
// what it names.
enum class PathOccupant {
    nothing,
    link,
    writableFile, // a regular file this user may write
    readOnlyFile, // a regular file this user may not write
    other, // a folder, a device, a pipe, a socket, or an item that cannot be looked at
};

PathOccupant occupantOf(const QString& path);

} // namespace kestrava
