#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kestrava {

// The non-empty lines of a command file in file order, each unchanged (blanks included). Every newline ends a
// line: LF, VT, FF, CR, CR LF (one separator), NEL, LS and PS.
std::vector<QString> scriptLines(const QString& text);

// The whole file at `path` as UTF-8 text; none when it cannot be read or is not valid UTF-8.
std::optional<QString> readScript(const QString& path);

} // namespace kestrava
