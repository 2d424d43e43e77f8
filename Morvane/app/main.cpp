/*
 * Picks one way to run from the command line and returns its outcome as the exit status: storing a
 * voice key, exporting the sample, printing the usage or opening the windows. Storing, exporting
 * and help return before the display check, so they also work on a machine without one.
 */
#include "app/CommandLine.h"
#include "app/WindowsRoad.h"
#include "capture/AutomationEngine.h"
#include "export/ConsoleMessages.h"
#include "export/HeadlessExport.h"
#include "export/VoiceKeyCommand.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

using namespace kestrava;

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

bool hasDisplay()
{
    // Any one of the three variables is enough, and one that is set but empty counts as missing.
    // No connection is tried.
    return !(qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

// The platform has to be in the environment before QGuiApplication is built, since Qt chooses it
// then. A QT_QPA_PLATFORM that is already set is kept, because hasDisplay() is then true.
int exportSample(int argc, char** argv, const QString& output)
{
    // Without a display the page is drawn off screen.
    if (!hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ConsoleMessages::install();
    AutomationEngine::prepareProcess();
    QGuiApplication application(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return HeadlessExport::run(output);
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = CommandLine::choose(argumentsOf(argc, argv));
    switch (line.road) {
    case CommandLine::Road::storeVoiceKey:
        return VoiceKeyCommand::store(VoiceKeyCommand::readStandardInput());
    case CommandLine::Road::exportSample:
        return exportSample(argc, argv, line.exportPath);
    case CommandLine::Road::help:
        std::fputs(CommandLine::usage().toUtf8().constData(), stdout);
        return 0;
    case CommandLine::Road::missingExportPath:
        std::fputs("kestrava: --export needs the path of the movie to write.\n", stderr);
        std::fputs(CommandLine::usage().toUtf8().constData(), stderr);
        return 2;
    // Both go on to the display check; WindowsRoad gets the whole argv and so sees "--snapshot"
    // itself.
    case CommandLine::Road::snapshot:
    case CommandLine::Road::windows:
        break;
    }
    if (!hasDisplay()) {
        std::fputs(
            "Kestrava's windows need a display (X11 or Wayland). To export without one: kestrava --export PATH\n",
            stderr);
        return 1;
    }
    return WindowsRoad::run(argc, argv);
}
