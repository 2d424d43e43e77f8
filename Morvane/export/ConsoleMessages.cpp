#include "export/ConsoleMessages.h"

#include <cstring>

namespace kestrava {

namespace {

// Notes and warnings the toolkit and browser engine give on every off-screen run, none of which says anything is wrong.
constexpr const char* harmlessStarts[] = {
    "QStandardPaths: XDG_RUNTIME_DIR not set",
    "Sandboxing disabled by user.",
    "WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed.",
    "No suitable graphics backend found",
    "This plugin does not support ",
    // Without a sound server playback keeps time on a null output.
    "PulseAudioService: pa_context_connect() failed",
};
constexpr const char* harmlessEnds[] = {
    "is neither a QObject, nor default- and copy-constructible. You should not use it as a QML type.",
};

// The toolkit's own handler, which writes what passes.
QtMessageHandler previous = nullptr;

void filtered(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (ConsoleMessages::keeps(type, context.category, message))
        previous(type, context, message);
}

} // namespace

bool ConsoleMessages::keeps(QtMsgType type, const char* category, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        return true;
    const bool toolkit = category && std::strncmp(category, "qt.", 3) == 0;
    if (toolkit && (type == QtDebugMsg || type == QtInfoMsg))
        return false;
    const QString text = message.trimmed();
    for (const char* start : harmlessStarts) {
        if (text.startsWith(QLatin1String(start)))
            return false;
    }
    for (const char* end : harmlessEnds) {
        if (text.endsWith(QLatin1String(end)))
            return false;
    }
    return true;
}

void ConsoleMessages::install()
{
    if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        return;
    previous = qInstallMessageHandler(filtered);
}

} // namespace kestrava
