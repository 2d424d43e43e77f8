#include "app/CommandLine.h"
#include "base/StopSignals.h"
#include "capture/AutomationEngine.h"
#include "editor/VudovaModel.h"
#include "export/ConsoleMessages.h"
#include "export/HeadlessExport.h"
#include "export/VoiceKeyCommand.h"
#include "model/Scratch.h"
#include "shell/AppDelegate.h"
#include "shell/MorvaneApp.h"
#include "shell/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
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
    return !(qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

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

int runWindows(int argc, char** argv)
{
    if (!hasDisplay()) {
        std::fputs(
            "Kestrava's windows need a display (X11 or Wayland). To export without one: kestrava --export PATH\n",
            stderr);
        return 1;
    }
    ConsoleMessages::install();
    AutomationEngine::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrava"));
    QApplication::setDesktopFileName(QStringLiteral("kestrava"));

    // The toolkit has taken its own options out of the arguments by now.
    QList<QUrl> files;
    if (const QString document = CommandLine::choose(QApplication::arguments().mid(1)).document; !document.isEmpty())
        files.append(QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath()));
    SingleInstance instance;
    if (instance.claim(files) == SingleInstance::Start::handedOver)
        return 0;

    int status = 0;
    {
        MorvaneApp app(std::make_unique<VudovaModel>(SpeechClient::elevenLabs(), MusicClient::elevenLabs()),
            FirstLaunch(UserDefaults::standard(), QApplication::arguments()), UserDefaults::standard());
        QObject::connect(&instance, &SingleInstance::activated, &app, [&app] {
            app.delegate().revealEditor();
            app.activate();
        });
        QObject::connect(&instance, &SingleInstance::opened, &app, [&app](const QList<QUrl>& opened) {
            for (const QUrl& url : opened)
                app.open(url);
            app.delegate().revealEditor();
            app.activate();
        });
        std::stop_source stop;
        const StopSignals signals(stop);
        const std::stop_callback terminate(stop.get_token(), [&app] { app.delegate().terminate(); });
        app.launchWindows();
        for (const QUrl& url : files)
            app.open(url);
        status = QApplication::exec();
    }
    // Work that ended with the model may have left media behind.
    Scratch::remove();
    return status;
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
    case CommandLine::Road::snapshot:
        std::fputs("Scripted window snapshots (--snapshot) are not part of this version.\n", stderr);
        return 2;
    case CommandLine::Road::help:
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    case CommandLine::Road::missingExportPath:
        std::fputs("kestrava: --export needs the path of the movie to write.\n", stderr);
        std::fputs(CommandLine::usage(), stderr);
        return 2;
    case CommandLine::Road::windows:
        break;
    }
    return runWindows(argc, argv);
}
