#pragma once

#include <QString>
#include <QtGlobal>

namespace kestrava {

// Keeps standard error of the command-line roads readable: the program's own messages and real errors pass, the
// toolkit's and browser engine's internal debug and info notes and their known harmless warnings do not.
struct ConsoleMessages {
    ConsoleMessages() = delete;

    // Installs the filter, unless QT_LOGGING_RULES is set: then the toolkit's own rules apply unchanged.
    static void install();

    // Whether a message of `type` in `category` reaches standard error.
    static bool keeps(QtMsgType type, const char* category, const QString& message);
};

} // namespace kestrava
