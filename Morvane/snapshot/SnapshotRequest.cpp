/*
 * Finds the picture's path and the optional command file in the process's arguments, so
 * "--snapshot out.png --script=a.txt" gives out.png and a.txt.
 */
#include "snapshot/SnapshotRequest.h"

namespace kestrava {

std::optional<SnapshotRequest> SnapshotRequest::from(const QStringList& arguments)
{
    const qsizetype flag = arguments.indexOf(QStringLiteral("--snapshot"));
    if (flag < 0 || flag + 1 >= arguments.size())
        return std::nullopt;
    SnapshotRequest request{arguments.at(flag + 1), std::nullopt};
    const QString prefix = QStringLiteral("--script=");
    // The script argument may stand before or after the flag. A bare "--script=" gives an empty
    // path, not none.
    for (const QString& argument : arguments)
        if (argument.startsWith(prefix)) {
            request.script = argument.mid(prefix.size());
            break;
        }
    return request;
}

} // namespace kestrava
