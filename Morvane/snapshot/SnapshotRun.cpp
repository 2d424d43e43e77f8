#include "snapshot/WindowSnapshot.h"

#include "base/TaskHandle.h"
#include "editor/VudovaModel.h"
#include "model/FileError.h"
#include "model/LocalPath.h"
#include "model/Scratch.h"
#include "snapshot/ScriptLines.h"
#include "snapshot/SnapshotRequest.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace kestrava::WindowSnapshot {

namespace {

// Ends the process at once, without the application's termination handling, once the output is out.
[[noreturn]] void endProcess(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

// Waits for the application to come up, plays the lines, pictures the main window and ends the process.
QCoro::Task<void> play(QString script, QUrl output)
{
    const CommandSetting setting{output};
    Clock& clock = Clock::system();
    co_await clock.sleep(2, {});
    if (QPointer<VudovaModel> model = VudovaModel::current()) {
        for (const QString& line : scriptLines(script)) {
            if (!model)
                break;
            co_await perform(line, *model, setting);
        }
    }
    co_await clock.sleep(1, {});
    const bool written = co_await write(output);
    Scratch::remove();
    endProcess(written ? 0 : 1);
}

} // namespace

bool runIfRequested()
{
    const auto request = SnapshotRequest::from(QCoreApplication::arguments().mid(1));
    if (!request)
        return false;
    QString script;
    if (request->script) {
        const std::optional<QString> path = LocalPath::absolute(*request->script);
        const auto text = path ? readScript(*path) : std::nullopt;
        if (!text) {
            std::fprintf(
                stderr, "Snapshot failed: cannot read the script at %s\n", request->script->toLocal8Bit().constData());
            endProcess(1);
        }
        script = *text;
    }
    const std::optional<QString> outputPath = LocalPath::absolute(request->output);
    if (!outputPath) {
        std::fprintf(stderr, "Snapshot failed: %s\n", FileError(FileError::Kind::unnamedPath).what());
        endProcess(1);
    }
    const QUrl output = QUrl::fromLocalFile(*outputPath);
    // The run ends the process itself; nothing stops it before.
    static TaskHandle run;
    run.start([script, output](std::stop_token) { return play(script, output); });
    return true;
}

} // namespace kestrava::WindowSnapshot
