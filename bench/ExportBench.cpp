// Export speed and memory, each against a plain H.264 encode of the same finished frames with the same settings,
// fed as ready Y'CbCr 4:2:0 pictures (the encoder's own limit on this machine), timed in turns in one run:
// - the sample's real take (the headline): the page recorded as `kestrava --export` records it, at 2880x1620 and
//   the recorder's own rate, exported at 1920x1080 and 60 fps with its zoom regions, pointer, captions and badge;
// - a synthetic take: a 1440x810, 30 fps movie without zoom regions, with a pointer, captions and a badge;
// - the whole program: `kestrava --export` of the sample against its floor, the page's duration plus the plain
//   encode of the frames it wrote, with its peak resident memory and how that grows while it records;
// - the long case ('--short' leaves it out): ten minutes of a take of the real take's size and rate, made up with
//   the sample's steps over and over, against fifteen seconds of it, in seconds of export per second of film and
//   peak memory (the long export's memory traced as it goes), and its film against a reference export of the same
//   take by SSIM. The takes and the reference are kept between runs in DIR/long with '--take DIR', else in
//   ~/.cache/kestrava-bench/long; the first run makes them (deleting the folder makes them anew);
// - the sample's real take exported with a camera template against the same export without one, and the plain encode
//   of either film's pictures, the encoder's own share.
// The take case then encodes the export's frames plainly on 8, 12, 16 threads and on x264's own count, to choose the
// exporter's count by.
// Speeds are medians of five rounds (three for the whole program, six for the long case's fifteen seconds), with
// processor time beside them; the floor is a plain encode on x264's best thread count here, whatever count the
// exporter uses. Each case runs in a process of its own (the long case's exports each in one), which reports its peak
// resident memory by the end of its first export, before the floor's pictures are read (megabytes of 10^6 bytes, as
// /usr/bin/time counts them; the take case's includes recording the take unless '--take' gives a kept one).
// '--take DIR' keeps the recorded take in DIR, or uses the one kept there; '--export-take DIR' only exports the
// take kept there to DIR/export.mp4 (to compare builds), with '--template impact|stack' through that camera template;
// '--case take|synthetic|program|long|template' runs one
// case.

#include "BadgeScript.h"
#include "LongTake.h"
#include "PlainEncode.h"
#include "ProcessTime.h"
#include "ProgramExport.h"
#include "RecordedPage.h"
#include "SamplePointer.h"
#include "SampleTake.h"
#include "export/Exporter.h"
#include "export/FrameSource.h"
#include "model/Scratch.h"
#include "platform/media/MediaInfo.h"
#include "platform/media/MovieSimilarity.h"
#include "platform/media/VideoWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace kestrava;
using Clock = std::chrono::steady_clock;

constexpr int fps = 60;
const QSize canvas(1920, 1080);
const QSize syntheticViewport(1440, 810);

void writeSyntheticRecording(const QString& path, double seconds)
{
    VideoEncoderSettings settings;
    settings.width = syntheticViewport.width();
    settings.height = syntheticViewport.height();
    settings.frameRate = 30;
    settings.averageBitRate = 4'000'000;
    settings.maxKeyFrameInterval = 60;
    VideoWriter writer(path, settings);
    const int frames = static_cast<int>(seconds * 30);
    for (int i = 0; i < frames; ++i)
        writer.append(bench::recordedPage(i), i);
    writer.finish(frames);
}

ExportRequest syntheticRequest(const QString& movie, double seconds)
{
    const int steps = static_cast<int>(std::ceil(seconds / 5));
    const DemoScript script = bench::badgeScript(steps, seconds / steps);
    ExportRequest request;
    request.recording.rawURL = QUrl::fromLocalFile(movie);
    request.recording.duration = seconds;
    request.recording.viewport = QSizeF(syntheticViewport);
    request.recording.events = bench::samplePointer(seconds);
    request.scene = std::make_shared<const VudovaScene>(script, VudovaSettings{}, request.recording,
        std::vector<ZoomRegion>{}, QSizeF(canvas), false, std::vector<InteractionEvent>{});
    request.settings.fps = fps;
    return request;
}

// The export `kestrava --export` makes of the take, its picture alone; `settings` may add a camera template.
ExportRequest takeRequest(const bench::SampleTake& take, const VudovaSettings& settings = {})
{
    ExportRequest request;
    request.recording = take.recording;
    request.scene = std::make_shared<const VudovaScene>(take.script, settings, take.recording, take.zoomRegions(),
        QSizeF(canvas), true, std::vector<InteractionEvent>{});
    request.settings.preset = ExportSettings::Preset::x;
    request.settings.shortSide = canvas.height();
    request.settings.fps = fps;
    return request;
}

// This process's peak resident memory since it started (its own image's, which getrusage's figure is not: that
// keeps the parent's peak across the exec of a case's process).
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024 / 1e6;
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
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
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

// This process's peak once its first export was done, before a floor's pictures were read into memory.
double firstExportPeak = 0;

// The export of `request` to `to`; with `trace`, resident memory at every tenth of the way.
Timing exportTiming(const ExportRequest& request, const QString& to, bool trace = false)
{
    int reported = 0;
    const auto progress = [&](double done) {
        if (trace && done * 10 >= reported + 1) {
            reported = static_cast<int>(done * 10);
            std::printf("  %3d%%: %.0f MB resident\n", reported * 10, residentMegabytes());
            std::fflush(stdout);
        }
    };
    const Timing timing = timed([&] { Exporter::exportMovie(request, to, progress, {}); });
    if (firstExportPeak == 0)
        firstExportPeak = peakMegabytes();
    return timing;
}

// The frames of the movie at `path`, read back as ready Y'CbCr 4:2:0 pictures.
std::vector<VideoPicture> finishedPictures(const QString& path)
{
    const MediaInfo info = probeMedia(path);
    const int frames = static_cast<int>(std::lround(info.duration * fps));
    FrameSource exported(MediaFile{path});
    std::vector<VideoPicture> finished;
    finished.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const std::optional<QImage> frame = exported.frame(static_cast<double>(i) / fps);
        if (!frame)
            throw std::runtime_error("the export has no pictures");
        finished.emplace_back(*frame);
    }
    return finished;
}

// The time to encode the frames of the movie at `path` again with the export's settings, read back and fed to the
// encoder as ready Y'CbCr 4:2:0 pictures: the encoder's own limit on these frames, without any drawing or colour
// conversion.
Timing plainEncodeTiming(const QString& path, const QString& folder)
{
    const std::vector<VideoPicture> finished = finishedPictures(path);
    const int frames = static_cast<int>(finished.size());
    double seconds = 0;
    const Timing timing = timed([&] {
        seconds = bench::plainEncodeSeconds(finished, canvas, fps, frames, folder + QStringLiteral("/plain.mp4"));
    });
    QFile::remove(folder + QStringLiteral("/plain.mp4"));
    return {seconds, timing.cpu};
}

// Rounds of our work against its floor, taking turns so that a busy moment of a shared machine weighs on both;
// sorted by the ratio floor / ours.
std::vector<std::pair<Timing, Timing>> rounds(
    int count, const std::function<Timing()>& ours, const std::function<Timing()>& floor)
{
    std::vector<std::pair<Timing, Timing>> runs;
    for (int round = 0; round < count; ++round) {
        const Timing mine = ours();
        runs.emplace_back(mine, floor());
    }
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
        return a.second.seconds / a.first.seconds < b.second.seconds / b.first.seconds;
    });
    return runs;
}

void printExportRounds(const char* name, const std::vector<std::pair<Timing, Timing>>& runs, int frames)
{
    const auto& [exportRun, plainRun] = runs[runs.size() / 2];
    std::printf("%s, median of %zu rounds:\n", name, runs.size());
    std::printf("  export: %.1f frames/s end to end (%.2fx real time)\n", frames / exportRun.seconds,
        frames / (fps * exportRun.seconds));
    std::printf("  plain H.264 encode of its %d frames, same settings, %d threads: %.1f frames/s\n", frames,
        bench::plainEncodeThreads, frames / plainRun.seconds);
    std::printf("  export speed / encoder limit: %.2f (rounds from %.2f to %.2f)\n",
        plainRun.seconds / exportRun.seconds, runs.front().second.seconds / runs.front().first.seconds,
        runs.back().second.seconds / runs.back().first.seconds);
    // Steadier than the wall clock on a shared machine: what drawing, conversion and decoding add to the encoder's.
    std::printf("  processor time: export %.1f s, plain encode %.1f s (encode / export %.2f)\n", exportRun.cpu,
        plainRun.cpu, plainRun.cpu / exportRun.cpu);
}

// Hands the memory that the allocator keeps free back to the system, and starts this process's peak resident memory
// again from what it holds then.
void resetPeak()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The plain encode of the movie at `path` on 8, 12 and 16 threads and on x264's own count (one and a half per
// core), in turns, seven rounds: the median of each round's speed against 16 threads, the median processor time,
// and the most memory the encoder added to what the process held.
void threadCounts(const QString& path, const QString& folder)
{
    const std::vector<VideoPicture> finished = finishedPictures(path);
    const int frames = static_cast<int>(finished.size());
    const std::vector<int> counts{8, 12, 16, QThread::idealThreadCount() * 3 / 2};
    constexpr size_t sixteen = 2;
    constexpr int roundCount = 7;
    std::vector<std::vector<double>> speeds(counts.size());
    std::vector<std::vector<double>> cpu(counts.size());
    std::vector<double> added(counts.size());
    const QString to = folder + QStringLiteral("/threads.mp4");
    for (int round = 0; round < roundCount; ++round) {
        std::vector<double> seconds(counts.size());
        for (size_t c = 0; c < counts.size(); ++c) {
            resetPeak();
            const double before = residentMegabytes();
            cpu[c].push_back(timed([&] {
                seconds[c] = bench::plainEncodeSeconds(finished, canvas, fps, frames, to, counts[c]);
            }).cpu);
            added[c] = std::max(added[c], peakMegabytes() - before);
            QFile::remove(to);
        }
        for (size_t c = 0; c < counts.size(); ++c)
            speeds[c].push_back(seconds[sixteen] / seconds[c]);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf(
        "plain H.264 encode of the take's %d frames by thread count, %d rounds in turns:\n", frames, roundCount);
    for (size_t c = 0; c < counts.size(); ++c)
        std::printf("  %2d threads%s: %.2f of 16 threads' speed (rounds from %.2f to %.2f), processor %.1f s, "
                    "encoder adds %.0f MB\n",
            counts[c], c == 3 ? " (x264's own)" : "", median(speeds[c]),
            *std::min_element(speeds[c].begin(), speeds[c].end()),
            *std::max_element(speeds[c].begin(), speeds[c].end()), median(cpu[c]), added[c]);
}

bench::SampleTake sampleTake(const QString& keep)
{
    if (!keep.isEmpty())
        if (std::optional<bench::SampleTake> kept = bench::SampleTake::load(keep))
            return *std::move(kept);
    bench::SampleTake take = bench::SampleTake::record();
    if (!keep.isEmpty())
        take.save(keep);
    return take;
}

void realTake(const QString& folder, const QString& keep)
{
    const bench::SampleTake take = sampleTake(keep);
    const MediaInfo info = probeMedia(take.recording.rawURL.toLocalFile());
    if (info.video)
        std::printf("sample take: %dx%d, %lld frames in %.2f s (%.1f a second)\n", info.video->size.width(),
            info.video->size.height(), static_cast<long long>(info.video->frameCount), take.recording.duration,
            static_cast<double>(info.video->frameCount) / take.recording.duration);
    const ExportRequest request = takeRequest(take);
    const QString exported = folder + QStringLiteral("/take-export.mp4");
    const auto runs = rounds(
        5, [&] { return exportTiming(request, exported); }, [&] { return plainEncodeTiming(exported, folder); });
    printExportRounds("sample take 1920x1080 at 60 fps with zoom regions", runs,
        static_cast<int>(std::lround(take.recording.duration * fps)));
    threadCounts(exported, folder);
    QFile::remove(exported);
}

// The plain encode of a template film's own pictures against that of the flat film's, in turns: what the encoder
// alone adds for the template's moving picture, the floor of any drawing. Each movie's pictures are read back in turn,
// so that only one film's are held at once.
void templateFloor(const char* name, const QString& filmed, const QString& flat, const QString& folder)
{
    const auto runs = rounds(
        3, [&] { return plainEncodeTiming(filmed, folder); }, [&] { return plainEncodeTiming(flat, folder); });
    const auto& [withTemplate, without] = runs[runs.size() / 2];
    std::printf("  plain encode of the %s film's own pictures against the flat film's, %d threads: %.1f s against "
                "%.1f s: %.2fx (rounds from %.2fx to %.2fx), processor time %.1f s against %.1f s: %.2fx\n",
        name, bench::plainEncodeThreads, withTemplate.seconds, without.seconds, withTemplate.seconds / without.seconds,
        runs.back().first.seconds / runs.back().second.seconds,
        runs.front().first.seconds / runs.front().second.seconds, withTemplate.cpu, without.cpu,
        withTemplate.cpu / without.cpu);
}

// The take's export with a camera template against the very same export without one, taking turns; then the plain
// encode of either film's pictures, the encoder's share of the difference.
void templateTake(const QString& folder, const QString& keep)
{
    const bench::SampleTake take = sampleTake(keep);
    const ExportRequest flat = takeRequest(take);
    const QString exported = folder + QStringLiteral("/template-export.mp4");
    const QString flatExported = folder + QStringLiteral("/flat-export.mp4");
    for (const auto& [name, kind] :
        {std::pair{"impact", FilmTemplate::impact}, std::pair{"stack", FilmTemplate::stack}}) {
        VudovaSettings settings;
        settings.film = FilmStyle::madeFor(kind);
        const ExportRequest filmed = takeRequest(take, settings);
        const auto runs = rounds(
            3, [&] { return exportTiming(filmed, exported); }, [&] { return exportTiming(flat, flatExported); });
        const auto& [withTemplate, without] = runs[runs.size() / 2];
        std::printf("sample take 1920x1080 at 60 fps, the %s template against none, median of %zu rounds:\n", name,
            runs.size());
        std::printf("  export %.1f s against %.1f s: %.2fx as long (rounds from %.2fx to %.2fx)\n",
            withTemplate.seconds, without.seconds, withTemplate.seconds / without.seconds,
            runs.back().first.seconds / runs.back().second.seconds,
            runs.front().first.seconds / runs.front().second.seconds);
        std::printf("  processor time %.1f s against %.1f s: %.2fx\n", withTemplate.cpu, without.cpu,
            withTemplate.cpu / without.cpu);
        templateFloor(name, exported, flatExported, folder);
    }
    QFile::remove(exported);
    QFile::remove(flatExported);
}

void syntheticTake(const QString& folder)
{
    const QString movie = folder + QStringLiteral("/recording.mp4");
    const QString exported = folder + QStringLiteral("/export.mp4");
    const auto runs = rounds(
        5,
        [&] {
            writeSyntheticRecording(movie, 15);
            return exportTiming(syntheticRequest(movie, 15), exported);
        },
        [&] { return plainEncodeTiming(exported, folder); });
    printExportRounds("synthetic 1440x810 30 fps take, 1920x1080 at 60 fps", runs, 15 * fps);
    QFile::remove(movie);
    QFile::remove(exported);
}

void wholeProgram(const QString& folder)
{
    const QString program = QStringLiteral(KESTRAVA_PROGRAM);
    const double film = bench::SampleTake::filmSeconds();
    std::vector<bench::ProgramExport> runs;
    std::vector<double> floors;
    for (int round = 0; round < 3; ++round) {
        runs.push_back(bench::ProgramExport::run(program, folder));
        floors.push_back(film + plainEncodeTiming(folder + QStringLiteral("/sample.mp4"), folder).seconds);
    }
    std::vector<size_t> order{0, 1, 2};
    std::sort(order.begin(), order.end(),
        [&](size_t a, size_t b) { return runs[a].seconds / floors[a] < runs[b].seconds / floors[b]; });
    const size_t median = order[1];
    const bench::ProgramExport& run = runs[median];
    std::printf("kestrava --export of the sample, median of 3 rounds:\n");
    std::printf("  whole export %.1f s, floor %.1f s (the page's %.0f s plus a plain encode of its frames): %.2f of "
                "the floor (rounds from %.2f to %.2f)\n",
        run.seconds, floors[median], film, run.seconds / floors[median],
        runs[order.front()].seconds / floors[order.front()], runs[order.back()].seconds / floors[order.back()]);
    std::printf("  recording %.1f s, composition and encoding %.1f s\n", run.recordingSeconds,
        run.seconds - run.recordingSeconds);
    std::printf(
        "  peak resident memory %.0f MB alone, %.0f MB with its helper processes; while recording it grows %.1f MB "
        "a second; %d helper processes left while composing (rounds:",
        run.peakMegabytes, run.peakWithHelpersMegabytes, run.growthPerSecond, run.helpersWhileComposing);
    for (const bench::ProgramExport& each : runs)
        std::printf(" %.0f MB, %.0f MB, %.1f MB/s, %d;", each.peakMegabytes, each.peakWithHelpersMegabytes,
            each.growthPerSecond, each.helpersWhileComposing);
    std::printf(")\n");
    QFile::remove(folder + QStringLiteral("/sample.mp4"));
}

// Where the long case keeps its takes and its reference export between runs: DIR/long with '--take DIR', else the
// user's cache folder.
QString longFolder(const QString& keep)
{
    QString folder = keep + QStringLiteral("/long");
    if (keep.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QStringLiteral("/kestrava-bench/long");
    QDir().mkpath(folder);
    return folder;
}

QString longMovie(const QString& folder, const char* what, int rounds)
{
    return QStringLiteral("%1/%2-%3.mp4")
        .arg(folder, QString::fromLatin1(what))
        .arg(rounds * bench::LongTake::roundSeconds);
}

// One export of `rounds` rounds of the long take, as a case's process measures it.
struct LongRun {
    Timing timing;
    double peak = 0;
};

// In a process of its own: `count` exports of the kept take of `rounds` rounds, the last one kept in the folder;
// each printed as a line the long case reads.
void longExports(const QString& folder, int rounds, int count)
{
    bool made = false;
    const ExportRequest request = takeRequest(bench::LongTake::kept(longMovie(folder, "take", rounds), rounds, made));
    for (int i = 0; i < count; ++i) {
        const Timing timing = exportTiming(request, longMovie(folder, "export", rounds), rounds > 1);
        std::printf("long-run %.17g %.17g %.17g\n", timing.seconds, timing.cpu, firstExportPeak);
        std::fflush(stdout);
    }
}

// Runs `count` exports of `rounds` rounds in a process of its own, passing on what it prints but its results.
std::vector<LongRun> longExportsAlone(const QString& keep, int rounds, int count)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--case"), QStringLiteral("long-exports"), QStringLiteral("--rounds"),
        QString::number(rounds), QStringLiteral("--count"), QString::number(count)};
    if (!keep.isEmpty())
        arguments << QStringLiteral("--take") << keep;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    std::vector<LongRun> runs;
    const auto read = [&] {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine();
            if (!line.startsWith("long-run ")) {
                std::fputs(line.constData(), stdout);
                continue;
            }
            const QList<QByteArray> fields = line.trimmed().split(' ');
            runs.push_back({{fields.value(1).toDouble(), fields.value(2).toDouble()}, fields.value(3).toDouble()});
        }
        std::fflush(stdout);
    };
    while (child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(-1);
        read();
    }
    read();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || runs.size() != size_t(count))
        throw std::runtime_error("a long export failed");
    return runs;
}

// The film of the long case's last export against the reference kept beside it, or that export kept as the
// reference when there is none or the take was made anew.
void compareWithReference(const QString& folder, int rounds, bool takeMade)
{
    const QString exported = longMovie(folder, "export", rounds);
    const QString reference = longMovie(folder, "reference", rounds);
    if (takeMade || !QFile::exists(reference)) {
        QFile::remove(reference);
        if (!QFile::rename(exported, reference))
            throw std::runtime_error("cannot keep the reference export");
        std::printf(
            "  no reference export of this take yet: this one is kept as the reference, %s\n", qPrintable(reference));
        return;
    }
    const MovieSimilarity similarity = MovieSimilarity::of(exported, reference);
    const int64_t pictures = probeMedia(reference).video.value_or(VideoStreamInfo{}).frameCount;
    std::printf("  SSIM against the reference export: mean %.5f, lowest %.5f, over %lld of its %lld pictures "
                "(goal >= 0.999: %s)\n",
        similarity.mean, similarity.lowest, static_cast<long long>(similarity.pictures),
        static_cast<long long>(pictures),
        similarity.mean >= 0.999 && similarity.pictures == pictures ? "met" : "missed");
    QFile::remove(exported);
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Ten minutes of a take of the real take's size and rate against fifteen seconds of it: what a second of film
// costs and the peak memory, each export in a process of its own, the short one before and after the long one.
void longExport(const QString& keep)
{
    const QString folder = longFolder(keep);
    constexpr int rounds = 40;
    std::printf("long take, kept in %s\n", qPrintable(folder));
    bool made = false;
    bench::LongTake::kept(longMovie(folder, "take", 1), 1, made);
    const auto start = Clock::now();
    bench::LongTake::kept(longMovie(folder, "take", rounds), rounds, made);
    if (made)
        std::printf("  made the %.0f s take in %.0f s\n", rounds * bench::LongTake::roundSeconds,
            std::chrono::duration<double>(Clock::now() - start).count());
    std::vector<LongRun> shortRuns = longExportsAlone(keep, 1, 3);
    const LongRun longRun = longExportsAlone(keep, rounds, 1).front();
    for (const LongRun& run : longExportsAlone(keep, 1, 3))
        shortRuns.push_back(run);
    QFile::remove(longMovie(folder, "export", 1));
    std::vector<double> seconds, cpu, peaks;
    for (const LongRun& run : shortRuns) {
        seconds.push_back(run.timing.seconds / bench::LongTake::roundSeconds);
        cpu.push_back(run.timing.cpu / bench::LongTake::roundSeconds);
        peaks.push_back(run.peak);
    }
    const double shortSeconds = medianOf(seconds), shortCpu = medianOf(cpu), shortPeak = medianOf(peaks);
    const double film = rounds * bench::LongTake::roundSeconds;
    const double longSeconds = longRun.timing.seconds / film, longCpu = longRun.timing.cpu / film;
    const auto verdict = [](double ratio) { return ratio <= 1.1 ? "within 10 %" : "more than 10 % over"; };
    std::printf("  2880x1620 take at %d pictures a second, 1920x1080 at 60 fps with zoom regions, pointer, captions:\n",
        bench::LongTake::picturesPerSecond());
    std::printf("  export seconds per second of film: %.0f s %.3f, 15 s %.3f (median of %zu): %.2f, %s\n", film,
        longSeconds, shortSeconds, shortRuns.size(), longSeconds / shortSeconds, verdict(longSeconds / shortSeconds));
    std::printf("  processor seconds per second of film: %.0f s %.2f, 15 s %.2f: %.2f, %s\n", film, longCpu, shortCpu,
        longCpu / shortCpu, verdict(longCpu / shortCpu));
    std::printf("  peak resident memory: %.0f s %.0f MB, 15 s %.0f MB: %.2f, %s\n", film, longRun.peak, shortPeak,
        longRun.peak / shortPeak, verdict(longRun.peak / shortPeak));
    compareWithReference(folder, rounds, made);
}

// Runs `name` in a process of its own, with the options of this one.
bool runAlone(const QString& name, const QStringList& options)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--case"), name} + options);
    return child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AutomationEngine::prepareProcess();
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const auto option = [&](const QString& name) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
    };
    const QString only = option(QStringLiteral("--case"));
    if (only.isEmpty() && option(QStringLiteral("--export-take")).isEmpty()) {
        QStringList cases{
            QStringLiteral("take"), QStringLiteral("template"), QStringLiteral("synthetic"), QStringLiteral("program")};
        if (!arguments.contains(QStringLiteral("--short")))
            cases.append(QStringLiteral("long"));
        QStringList options;
        if (const QString kept = option(QStringLiteral("--take")); !kept.isEmpty())
            options = QStringList{QStringLiteral("--take"), kept};
        bool passed = true;
        for (const QString& name : cases)
            passed = runAlone(name, options) && passed;
        return passed ? 0 : 1;
    }
    const QString folder = Scratch::directory();
    try {
        if (const QString kept = option(QStringLiteral("--export-take")); !kept.isEmpty()) {
            const std::optional<bench::SampleTake> take = bench::SampleTake::load(kept);
            if (!take)
                throw std::runtime_error("no take kept there");
            VudovaSettings settings;
            if (const QString name = option(QStringLiteral("--template")); !name.isEmpty()) {
                if (name != QStringLiteral("impact") && name != QStringLiteral("stack"))
                    throw std::runtime_error("no such template");
                settings.film
                    = FilmStyle::madeFor(name == QStringLiteral("impact") ? FilmTemplate::impact : FilmTemplate::stack);
            }
            const double seconds
                = exportTiming(takeRequest(*take, settings), kept + QStringLiteral("/export.mp4")).seconds;
            std::printf("exported the kept take in %.2f s\n", seconds);
        } else if (only == QStringLiteral("take")) {
            realTake(folder, option(QStringLiteral("--take")));
        } else if (only == QStringLiteral("template")) {
            templateTake(folder, option(QStringLiteral("--take")));
        } else if (only == QStringLiteral("synthetic")) {
            syntheticTake(folder);
        } else if (only == QStringLiteral("program")) {
            wholeProgram(folder);
        } else if (only == QStringLiteral("long")) {
            longExport(option(QStringLiteral("--take")));
        } else if (only == QStringLiteral("long-exports")) {
            longExports(longFolder(option(QStringLiteral("--take"))), option(QStringLiteral("--rounds")).toInt(),
                option(QStringLiteral("--count")).toInt());
        } else {
            throw std::runtime_error("no such case");
        }
        // The whole program's peak is its own process's, reported with it, and so are the long case's.
        if (only == QStringLiteral("take") || only == QStringLiteral("synthetic"))
            std::printf("  peak resident memory of the case's process by the end of its first export: %.0f MB\n",
                firstExportPeak);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Scratch::remove();
        return 1;
    }
    Scratch::remove();
    return 0;
}
