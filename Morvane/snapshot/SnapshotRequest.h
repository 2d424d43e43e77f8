#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrava {

// What the command line asks of a snapshot run.
struct SnapshotRequest {
    // The final picture, as given (absolute, or relative to the current directory).
    QString output;
    // The command file of the first "--script=" argument; none without one.
    std::optional<QString> script;

    // From the process's arguments (without the program's name): none unless "--snapshot" is followed by
    // another argument, which is the picture's path whatever it looks like.
    static std::optional<SnapshotRequest> from(const QStringList& arguments);
};

} // namespace kestrava
