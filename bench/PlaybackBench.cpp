// Review playback against plain FFmpeg in one run, on a 15 s 1920x1080 60 fps movie made by the ffmpeg command:
// - real-time presentation on the audio engine's clock (a null output moved by the system clock): pictures
//   presented, dropped and late (goal: none dropped or late);
// - decoding cost per picture of the player's reader (including the B, G, R, A conversion) against
//   `ffmpeg -benchmark` decoding the same file;
// - exact seek latency, median and 95th percentile;
// - thumbnails and filmstrips of a 10-scene take against one ffmpeg run that decodes the file and scales the same
//   pictures.

#include "ReviewMovie.h"
#include "base/Clock.h"
#include "editor/Thumbnails.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/media/FrameReader.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

using namespace kestrava;

namespace {

constexpr int seconds = bench::reviewSeconds;
constexpr int frameRate = bench::reviewRate;
using bench::ffmpeg;

// The real time ffmpeg -benchmark reports, in seconds.
double benchmarkSeconds(const QString& report)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("rtime=([0-9.]+)s")).match(report);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

bool waitForSeek(MoviePlayer& player, double time)
{
    std::optional<bool> finished;
    player.seek(time, [&](bool done) { finished = done; });
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return *finished;
}

void presentInRealTime(const QString& path)
{
    auto engine = std::make_shared<AudioEngine>(std::make_unique<NullAudioOutput>(Clock::system()));
    MoviePlayer player(engine, MediaFile{path}, {}, {});
    waitForSeek(player, 0);
    player.play();
    QElapsedTimer timer;
    timer.start();
    while (player.rate() != 0) {
        player.currentFrame();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(4000);
    }
    const MovieFrames::Counts counts = player.counts();
    std::printf("real-time presentation over %.1f s: %lld presented of %d, %lld dropped, %lld late\n",
        timer.elapsed() / 1000.0, static_cast<long long>(counts.presented), seconds * frameRate,
        static_cast<long long>(counts.dropped), static_cast<long long>(counts.starved));
}

void decodeCost(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    SequentialFrameReader reader(MediaFile{path});
    int frames = 0;
    while (reader.next())
        ++frames;
    const double ours = timer.nsecsElapsed() / 1e9;
    const std::optional<QString> report = ffmpeg({QStringLiteral("-benchmark"), QStringLiteral("-i"), path,
        QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    const double theirs = report ? benchmarkSeconds(*report) : 0;
    std::printf("decoding: %.2f ms a picture (%d pictures), ffmpeg -benchmark %.2f ms a picture: ratio %.2f\n",
        ours * 1000 / frames, frames, theirs * 1000 / frames, theirs > 0 ? ours / theirs : 0);
}

void seekLatency(const QString& path)
{
    auto engine = std::make_shared<AudioEngine>(std::make_unique<NullAudioOutput>(Clock::system()));
    MoviePlayer player(engine, MediaFile{path}, {}, {});
    std::mt19937 random(7);
    std::uniform_real_distribution<double> time(0, seconds);
    std::vector<double> latencies;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer timer;
        timer.start();
        waitForSeek(player, time(random));
        latencies.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("exact seek: median %.1f ms, 95th percentile %.1f ms\n", latencies[latencies.size() / 2],
        latencies[latencies.size() * 95 / 100]);
}

void scenePictures(const QString& path)
{
    DemoScript script;
    for (int i = 0; i < 10; ++i) {
        DemoStep step;
        step.duration = seconds / 10.0;
        script.steps.push_back(step);
    }
    Recording take;
    take.rawURL = QUrl::fromLocalFile(path);
    take.duration = seconds;
    QElapsedTimer timer;
    timer.start();
    const auto cache = std::make_shared<FrameCache>();
    const Thumbnails stills = QCoro::waitFor(makeThumbnails(script, take, cache));
    const Filmstrips strips = QCoro::waitFor(readStrips(script, take, cache, {}));
    const double ours = timer.nsecsElapsed() / 1e9;
    // The picture nearest each time the readers ask for.
    QStringList picked;
    const std::vector<double> starts = script.startTimes();
    for (size_t i = 0; i < script.steps.size(); ++i) {
        const double duration = script.steps[i].duration;
        picked << QStringLiteral("eq(n,%1)").arg(std::lround((starts[i] + 0.6 * duration) * frameRate));
        const int count = scenepictures::stripFrames(duration, 10);
        for (int frame = 0; frame < count; ++frame)
            picked << QStringLiteral("eq(n,%1)")
                          .arg(std::lround((starts[i] + (frame + 0.5) * duration / count) * frameRate));
    }
    const std::optional<QString> report
        = ffmpeg({QStringLiteral("-benchmark"), QStringLiteral("-i"), path, QStringLiteral("-vf"),
            QStringLiteral("select='%1',scale=220:-2").arg(picked.join(QLatin1Char('+'))), QStringLiteral("-vsync"),
            QStringLiteral("0"), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    const double theirs = report ? benchmarkSeconds(*report) : 0;
    size_t frames = stills.size();
    for (const auto& [id, strip] : strips)
        frames += strip.size();
    std::printf("scene pictures: %zu pictures in %.0f ms, ffmpeg %lld pictures in %.0f ms: ratio %.2f\n", frames,
        ours * 1000, static_cast<long long>(picked.size()), theirs * 1000, theirs > 0 ? ours / theirs : 0);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("review.mp4"));
    if (!bench::writeReviewMovie(path)) {
        std::fprintf(stderr, "the ffmpeg command could not make the movie\n");
        return 1;
    }
    presentInRealTime(path);
    decodeCost(path);
    seekLatency(path);
    scenePictures(path);
    return 0;
}
