#include "export/HeadlessExport.h"

#include "base/Cancelled.h"
#include "base/StopSignals.h"
#include "capture/AutomationEngine.h"
#include "capture/RecordingRun.h"
#include "export/ExportDestination.h"
#include "export/Exporter.h"
#include "export/MovieWriter.h"
#include "export/TerminalLine.h"
#include "model/FileError.h"
#include "model/LocalPath.h"
#include "model/SampleProject.h"
#include "model/Scratch.h"
#include "model/StarterMedia.h"
#include "model/UserError.h"
#include "model/VudovaSettings.h"
#include "platform/media/FreedMemory.h"
#include "platform/web/WebProcess.h"
#include "platform/web/WebWindow.h"
#include "render/VudovaScene.h"
#include "speech/VoiceTiming.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

namespace kestrava {

namespace {

void writeLine(std::FILE* stream, const QString& text, TerminalLine* terminal)
{
    if (terminal) {
        terminal->writeLine(stream, text);
        return;
    }
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stream);
    std::fflush(stream);
}

// How often the recording's progress is redrawn.
constexpr int recordingTick = 100;

QString recordingText(double recorded, double length)
{
    return QStringLiteral("Recording the page: %1 s of %2 s")
        .arg(std::clamp(recorded, 0.0, length), 0, 'f', 1)
        .arg(length, 0, 'f', 1);
}

QString exportingText(double fraction)
{
    if (fraction >= MovieWriter::picturesShare)
        return QStringLiteral("Writing the movie…");
    return QStringLiteral("Composing and encoding: %1%").arg(static_cast<int>(std::floor(fraction * 100)));
}

// Deletes a recorded source movie when the export ends, whichever way.
struct DeleteOnExit {
    QString path;
    ~DeleteOnExit() { QFile::remove(path); }
};

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return QStringLiteral("The export was cancelled.");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("An unknown error stopped the export.");
}

// Ends the event loop with the export's exit status.
QCoro::Task<void> exportAndQuit(QString output, std::stop_token token, TerminalLine& terminal)
{
    std::optional<QString> failure;
    try {
        co_await HeadlessExport::exportScript(SampleProject::script(), output, token, &terminal, true);
    } catch (...) {
        failure = describe(std::current_exception());
    }
    if (failure) {
        writeLine(stderr, QStringLiteral("Export failed: ") + *failure, &terminal);
        Scratch::remove();
        QCoreApplication::exit(1);
        co_return;
    }
    writeLine(stdout, QStringLiteral("Exported ") + output, &terminal);
    Scratch::remove();
    QCoreApplication::exit(0);
}

} // namespace

QSize HeadlessExport::canvas(AspectRatio aspect, bool gif)
{
    const int shortSide = gif ? 540 : 1080;
    const int longSide = static_cast<int>(std::lround(shortSide * 16.0 / 9.0));
    switch (aspect) {
    case AspectRatio::portrait:
        return {shortSide, longSide};
    case AspectRatio::square:
        return {shortSide, shortSide};
    case AspectRatio::landscape:
        break;
    }
    return {longSide, shortSide};
}

bool HeadlessExport::isGIF(const QString& output)
{
    return QFileInfo(output).suffix().toLower() == QStringLiteral("gif");
}

int HeadlessExport::run(const QString& output)
{
    keepMemoryInSmallPages();
    Scratch::removeStale();
    // SIGINT or SIGTERM cancels the export, which then ends like any failed one.
    std::stop_source stop;
    const StopSignals stopSignals(stop);
    const std::optional<QString> path = LocalPath::absolute(output);
    if (!path) {
        writeLine(
            stderr, QStringLiteral("Export failed: ") + FileError(FileError::Kind::unnamedPath).sentence(), nullptr);
        return 1;
    }
    // The export starts once the event loop runs, and ends it.
    TerminalLine terminal(stderr);
    QTimer::singleShot(
        0, [path = *path, token = stop.get_token(), &terminal] { exportAndQuit(path, token, terminal); });
    return QCoreApplication::exec();
}

QCoro::Task<void> HeadlessExport::exportScript(
    DemoScript script, QString output, std::stop_token token, TerminalLine* terminal, bool lastPage)
{
    // A destination that cannot take the movie is refused before the page is recorded.
    ExportDestination::check(output);
    const AspectRatio aspect = script.aspectRatio;
    const QSizeF viewport = RecordingRun::viewport(aspect);
    std::set<QUuid> loadingSteps;
    for (const DemoStep& step : script.steps)
        if (step.action.is<StepAction::Navigate>())
            loadingSteps.insert(step.id);

    RecordingRun::Take take;
    {
        AutomationEngine engine;
        engine.webView().setPixelScale(RecordingRun::pixelsPerPoint(aspect));
        WebWindow window(engine.webView(), viewport.toSize());
        RecordingClock clock;
        QTimer recordingProgress;
        if (terminal && terminal->onTerminal()) {
            const double length = script.totalDuration();
            QObject::connect(&recordingProgress, &QTimer::timeout,
                [terminal, &clock, length] { terminal->show(recordingText(clock.now(), length)); });
            terminal->show(recordingText(0, length));
            recordingProgress.start(recordingTick);
        }

        // A page that does not load would only give a blank film: the run stops there.
        std::stop_source stop;
        std::stop_callback forward(token, [&stop] { stop.request_stop(); });
        std::optional<QString> loadFailure;
        StepStatusHandler onStatus = [&](const QUuid& step, const StepStatus& status) {
            if (status.kind != StepStatus::Kind::failed)
                return;
            writeLine(stderr, QStringLiteral("Step failed: ") + status.message, terminal);
            if (loadingSteps.contains(step) && !loadFailure) {
                loadFailure = status.message;
                stop.request_stop();
            }
        };
        try {
            take = co_await RecordingRun::record(engine, script, clock, false, std::move(onStatus), stop.get_token());
        } catch (const Cancelled&) {
            if (!loadFailure)
                throw;
        }
        if (loadFailure)
            throw UserError(*loadFailure);
    }
    if (lastPage) {
        endWebProcesses();
        returnWebEngineCode();
        // The take's pictures each came anew from the web engine, which kept the C library holding on to freed
        // large blocks for reuse; the film's large blocks come from pools, so what they free can go back at once.
        returnFreedMemory();
        returnLargeBlocksWhenFreed();
    }
    const DeleteOnExit source{take.recording.rawURL.toLocalFile()};

    const bool gif = isGIF(output);
    ExportSettings settings;
    settings.preset = ExportSettings::Preset::x;
    settings.format = gif ? ExportSettings::Format::gif : ExportSettings::Format::mp4;
    settings.shortSide = 1080;
    settings.fps = 60;

    const std::vector<ZoomRegion> regions = SampleProject::zoomRegions(script, take.focus);
    ExportRequest request;
    request.scene = std::make_shared<const VudovaScene>(script, VudovaSettings{}, take.recording, regions,
        QSizeF(canvas(aspect, gif)), true, std::vector<InteractionEvent>{});
    request.settings = settings;
    if (const std::optional<StarterMedia> starter = StarterMedia::load(script))
        for (const VoiceTiming::Placed& placed : VoiceTiming::placed(starter->voice, script))
            request.voice.push_back(VoiceCue{placed.clip.url, placed.start, placed.end, std::nullopt});
    request.recording = std::move(take.recording);

    Exporter::Progress progress = [](double) {};
    if (terminal && terminal->onTerminal()) {
        terminal->show(exportingText(0));
        progress = [terminal](double fraction) { terminal->show(exportingText(fraction)); };
    }
    co_await Exporter::exporting(std::move(request), output, std::move(progress), token);
}

} // namespace kestrava
