// Whole export speed at 1920x1080, 60 frames per second: a 15 s project with pointer, captions and an effect
// is decoded, drawn on all cores and encoded, next to a plain H.264 encode of the same 900 frames (read back from
// the export) with the same settings, fed as ready Y'CbCr 4:2:0 pictures (the encoder's own limit on this machine).
// Peak memory is reported after a 15 s export and for a 120 s export in a process of its own, so flat memory
// shows as two close numbers ('--short' skips the long run; '--long' runs it alone). Speed is the median of
// five rounds, with processor time beside it.

#include "BadgeScript.h"
#include "PlainEncode.h"
#include "ProcessTime.h"
#include "RecordedPage.h"
#include "SamplePointer.h"
#include "export/Exporter.h"
#include "export/FrameSource.h"
#include "model/Scratch.h"
#include "platform/media/VideoWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace kestrava;
using Clock = std::chrono::steady_clock;

constexpr int fps = 60;
const QSize canvas(1920, 1080);
const QSize viewport(1440, 810);

void writeRecording(const QString& path, double seconds)
{
    VideoEncoderSettings settings;
    settings.width = viewport.width();
    settings.height = viewport.height();
    settings.frameRate = 30;
    settings.averageBitRate = 4'000'000;
    settings.maxKeyFrameInterval = 60;
    VideoWriter writer(path, settings);
    const int frames = static_cast<int>(seconds * 30);
    for (int i = 0; i < frames; ++i)
        writer.append(bench::recordedPage(i), i);
    writer.finish(frames);
}

ExportRequest requestFor(const QString& movie, double seconds)
{
    const int steps = static_cast<int>(std::ceil(seconds / 5));
    const DemoScript script = bench::badgeScript(steps, seconds / steps);
    ExportRequest request;
    request.recording.rawURL = QUrl::fromLocalFile(movie);
    request.recording.duration = seconds;
    request.recording.viewport = QSizeF(viewport);
    request.recording.events = bench::samplePointer(seconds);
    request.scene = std::make_shared<const VudovaScene>(script, VudovaSettings{}, request.recording,
        std::vector<ZoomRegion>{}, QSizeF(canvas), false, std::vector<InteractionEvent>{});
    request.settings.fps = fps;
    return request;
}

// This process's peak resident memory since it started (its own image's, which getrusage's figure is not: that
// keeps the parent's peak across the exec of the long run).
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Resident memory now.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : 0;
}

// Wall-clock and processor seconds of one piece of work.
struct Timing {
    double seconds = 0;
    double cpu = 0;
};

template <typename Work> Timing timed(Work&& work)
{
    const double cpu = bench::processSeconds();
    const auto start = Clock::now();
    work();
    return {std::chrono::duration<double>(Clock::now() - start).count(), bench::processSeconds() - cpu};
}

// The export of `seconds` of video; with `trace`, resident memory at every tenth of the way.
Timing exportTiming(const QString& folder, double seconds, bool trace = false)
{
    const QString movie = folder + QStringLiteral("/recording.mp4");
    writeRecording(movie, seconds);
    const ExportRequest request = requestFor(movie, seconds);
    int reported = 0;
    const auto progress = [&](double done) {
        if (trace && done * 10 >= reported + 1) {
            reported = static_cast<int>(done * 10);
            std::printf("  %3d%%: %.0f MB resident\n", reported * 10, residentMegabytes());
            std::fflush(stdout);
        }
    };
    const Timing timing
        = timed([&] { Exporter::exportMovie(request, folder + QStringLiteral("/export.mp4"), progress, {}); });
    QFile::remove(movie);
    return timing;
}

// The time to encode the export's own `frames` frames again with its settings, read back from its movie and fed to
// the encoder as ready Y'CbCr 4:2:0 pictures: the encoder's own limit on these frames, without any drawing or
// colour conversion.
Timing plainEncodeTiming(const QString& folder, int frames)
{
    FrameSource exported(MediaFile{folder + QStringLiteral("/export.mp4")});
    std::vector<VideoPicture> finished;
    finished.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const std::optional<QImage> frame = exported.frame(static_cast<double>(i) / fps);
        if (!frame)
            throw std::runtime_error("the export has no pictures");
        finished.emplace_back(*frame);
    }
    double seconds = 0;
    const Timing timing = timed([&] {
        seconds = bench::plainEncodeSeconds(finished, canvas, fps, frames, folder + QStringLiteral("/plain.mp4"));
    });
    return {seconds, timing.cpu};
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = Scratch::directory();
    const int frames = 15 * fps;
    if (argc > 1 && QString::fromUtf8(argv[1]) == QStringLiteral("--long")) {
        const double exported120 = exportTiming(folder, 120, true).seconds;
        std::printf("export 120 s alone: %.1f frames/s; peak %.0f MB\n", 120 * fps / exported120, peakMegabytes());
        Scratch::remove();
        return 0;
    }
    // Export and plain encode take turns, so that a busy moment of a shared machine weighs on both; the median
    // round is reported.
    constexpr int rounds = 5;
    std::vector<std::pair<Timing, Timing>> runs;
    double rss15 = 0;
    for (int round = 0; round < rounds; ++round) {
        const Timing exported = exportTiming(folder, 15);
        if (round == 0)
            rss15 = peakMegabytes();
        runs.emplace_back(exported, plainEncodeTiming(folder, frames));
    }
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
        return a.second.seconds / a.first.seconds < b.second.seconds / b.first.seconds;
    });
    const auto& [exportRun, plainRun] = runs[rounds / 2];
    const double exported = exportRun.seconds;
    const double plain = plainRun.seconds;
    std::printf("median of %d rounds:\n", rounds);
    std::printf("export 15 s 1920x1080 at 60 fps: %.1f frames/s end to end (%.2fx real time)\n", frames / exported,
        15 / exported);
    std::printf("plain H.264 encode of %d frames, same settings: %.1f frames/s\n", frames, frames / plain);
    std::printf("export speed / encoder limit: %.2f (rounds from %.2f to %.2f)\n", plain / exported,
        runs.front().second.seconds / runs.front().first.seconds,
        runs.back().second.seconds / runs.back().first.seconds);
    // Steadier than the wall clock on a shared machine: what drawing, conversion and decoding add to the encoder's.
    std::printf("processor time: export %.1f s, plain encode %.1f s (encode / export %.2f)\n", exportRun.cpu,
        plainRun.cpu, plainRun.cpu / exportRun.cpu);
    std::printf("peak memory after the first 15 s export: %.0f MB\n", rss15);
    Scratch::remove();
    const bool longRun = argc < 2 || QString::fromUtf8(argv[1]) != QStringLiteral("--short");
    if (longRun) {
        // In a process of its own, so that its peak is the long export's alone.
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--long")});
        child.waitForFinished(-1);
    }
    return 0;
}
