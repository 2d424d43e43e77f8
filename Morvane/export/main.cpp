#include "capture/AutomationEngine.h"
#include "export/CommandLine.h"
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

int exportSample(int argc, char** argv, const QString& output)
{
    // Without a display the page is drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ConsoleMessages::install();
    AutomationEngine::prepareProcess();
    QGuiApplication application(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return HeadlessExport::run(output);
}

int startApplication()
{
    std::fputs("Kestrava's windowed application is not part of this version. Use one of its command-line roads:\n"
               "  kestrava --export PATH          export the sample project to PATH (MP4, or GIF for a .gif path)\n"
               "  kestrava --store-voice-key      store the ElevenLabs key read from standard input\n",
        stderr);
    return 2;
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
    case CommandLine::Road::application:
        break;
    }
    return startApplication();
}
