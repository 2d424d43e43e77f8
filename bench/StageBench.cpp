// The recorded movie on the editor's stage, drawn off screen, on a 15 s 1920x1080 60 fps take whose pictures carry
// their number in ten boxes along their top edge; each figure against the bare player in the same run:
// - playback of the whole take: the pictures the stage showed against the pictures due (goal: all of them), and
//   the main thread's busy share while it plays against the bare player painting its new pictures into a plain
//   widget of the stage's content size at display rate;
// - seeking: time from a seek to the first new picture on the stage (goal: within 50 ms at the median) and to its
//   own picture, median and 95th percentile, against the bare player's exact seek;
// - scrubbing: a seek at every display frame for 2 s: the share of display frames at which the stage showed a new
//   picture, and the time from the last seek to its own picture once the playhead rests.

#include "ProcessTime.h"
#include "ReviewMovie.h"
#include "StillModel.h"
#include "base/Clock.h"
#include "model/ProjectFile.h"
#include "panels/stage/PlayerView.h"
#include "panels/stage/StageCanvas.h"
#include "panels/stage/StageView.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/audio/NullAudioOutput.h"
#include "shell/kit/RefreshHub.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace kestrava;

namespace {

constexpr int due = bench::reviewSeconds * bench::reviewRate;
constexpr int bits = 10;
constexpr int box = 64;

// The ten boxes of a picture's number, white for a one, over a black strip.
QString numberBoxes()
{
    QStringList filters{QStringLiteral("drawbox=x=0:y=0:w=%1:h=%2:color=black:t=fill").arg(bits * box).arg(box)};
    for (int bit = 0; bit < bits; ++bit)
        filters << QStringLiteral("drawbox=x=%1:y=0:w=%2:h=%2:color=white:t=fill:enable='gte(mod(n,%3),%4)'")
                       .arg(bit * box)
                       .arg(box)
                       .arg(2 << bit)
                       .arg(1 << bit);
    return filters.join(u',');
}

// The number a picture of the take carries; -1 for none.
int pictureNumber(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const double scale = picture.width() / 1920.0;
    int number = 0;
    for (int bit = 0; bit < bits; ++bit)
        if (qGray(picture.pixel(int((bit + 0.5) * box * scale), int(box / 2 * scale))) > 128)
            number |= 1 << bit;
    return number;
}

// The picture shown at `seconds` of the take.
int numberAt(double seconds)
{
    return int(std::floor(seconds * bench::reviewRate)) % (1 << bits);
}

// Runs the event loop, waiting while it has nothing to do, until `done` holds or `limit` seconds have passed;
// `done` is asked every `every` milliseconds.
bool runUntil(const std::function<bool()>& done, double limit, int every = 1)
{
    QEventLoop loop;
    QTimer check;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > limit * 1000)
            loop.quit();
    });
    check.start(every);
    if (!done())
        loop.exec();
    return done();
}

// The main thread's busy share: the processor time it used against the time that passed.
class BusyMeter {
public:
    void start()
    {
        used_ = bench::threadSeconds();
        wall_.start();
    }
    double share() const { return (bench::threadSeconds() - used_) / (wall_.nsecsElapsed() / 1e9); }

private:
    double used_ = 0;
    QElapsedTimer wall_;
};

struct Spread {
    double median = 0;
    double high = 0;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 95 / 100]};
}

// The seek times: the middle of 40 pictures spread over the take by a fixed draw.
std::vector<double> seekTimes()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> picture(0, due - 2);
    std::vector<double> times;
    for (int i = 0; i < 40; ++i)
        times.push_back((picture(random) + 0.5) / bench::reviewRate);
    return times;
}

// The bare player: its busy share presenting the whole take on a display-rate timer, and its exact seeks.
struct Bare {
    double busy = 0;
    std::int64_t dropped = 0;
    Spread seek;
};

// A widget that paints its last picture stretched over itself.
class PlainView : public QWidget {
public:
    using QWidget::show;
    void show(const QImage& picture)
    {
        if (picture.cacheKey() == picture_.cacheKey())
            return;
        picture_ = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), picture_);
    }

private:
    QImage picture_;
};

// The content area of the stage below, for a landscape take.
constexpr QSize contentSize(832, 468);

Bare barePlayer(const QString& path, BusyMeter& meter)
{
    auto engine = std::make_shared<AudioEngine>(std::make_unique<NullAudioOutput>(Clock::system()));
    MoviePlayer player(engine, MediaFile{path}, {1920, 1080}, {});
    Bare bare;
    std::vector<double> latencies;
    for (const double time : seekTimes()) {
        QElapsedTimer timer;
        timer.start();
        std::optional<bool> finished;
        player.seek(time, [&](bool done) { finished = done; });
        runUntil(
            [&] { return finished && pictureNumber(player.currentFrame().value_or(QImage())) == numberAt(time); }, 5);
        latencies.push_back(timer.nsecsElapsed() / 1e6);
    }
    bare.seek = spread(latencies);

    std::optional<bool> finished;
    player.seek(0, [&](bool done) { finished = done; });
    runUntil([&] { return finished.has_value(); }, 5);
    // The least a view of the movie does: each new picture painted into the stage's content size.
    PlainView plain;
    plain.resize(contentSize);
    plain.show();
    QTimer display;
    display.setTimerType(Qt::PreciseTimer);
    QObject::connect(&display, &QTimer::timeout, [&] {
        if (std::optional<QImage> picture = player.currentFrame())
            plain.show(*picture);
    });
    display.start(16);
    meter.start();
    player.play();
    runUntil([&] { return player.rate() == 0; }, bench::reviewSeconds + 5, 100);
    bare.busy = meter.share();
    bare.dropped = player.counts().dropped;
    return bare;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.mp4"));
    if (!bench::writeReviewMovie(path, numberBoxes())) {
        std::fprintf(stderr, "the ffmpeg command could not make the movie\n");
        return 1;
    }
    BusyMeter meter;
    const Bare bare = barePlayer(path, meter);

    // The take reaches the editor as users bring it: in a project they open.
    ProjectFile project;
    project.script.url = QUrl(QStringLiteral("https://shop.example/"));
    for (int i = 0; i < 6; ++i) {
        DemoStep step;
        step.duration = bench::reviewSeconds / 6.0;
        project.script.steps.push_back(step);
    }
    Recording take;
    take.rawURL = QUrl::fromLocalFile(path);
    take.duration = bench::reviewSeconds;
    take.viewport = QSizeF(1920, 1080);
    project.recording = take;
    const QString document = folder.filePath(QStringLiteral("take.kestrava"));
    project.writeBlocking(document);
    VudovaModel model(SpeechClient{}, MusicClient{}, bench::stillCollaborators());
    model.openProject(QUrl::fromLocalFile(document));
    model.start();

    RefreshHub hub;
    hub.follow(model);
    StageView stage(model, hub);
    stage.resize(1020, 640);
    stage.show();
    PlayerView& movie = stage.canvas().movie();
    if (!runUntil([&] { return movie.isVisible() && pictureNumber(movie.picture()) == 0; }, 60)) {
        std::fprintf(stderr, "the stage never showed the take\n");
        return 1;
    }

    // Playback: every picture the stage paints.
    std::vector<bool> shown(1 << bits);
    struct Filter : QObject {
        std::function<void()> paint;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                paint();
            return false;
        }
    } filter;
    filter.paint = [&] {
        if (const int number = pictureNumber(movie.picture()); number >= 0)
            shown[std::size_t(number)] = true;
    };
    movie.installEventFilter(&filter);
    meter.start();
    model.play();
    runUntil([&] { return !model.isPlaying(); }, bench::reviewSeconds + 10, 100);
    const double busy = meter.share();
    movie.removeEventFilter(&filter);
    const auto presented = std::count(shown.begin(), shown.end(), true);
    const MovieFrames::Counts counts = model.player()->counts();
    std::printf(
        "playback on the stage: %lld pictures shown of %d due (ratio %.3f); the player dropped %lld, late %lld\n",
        static_cast<long long>(presented), due, double(presented) / due, static_cast<long long>(counts.dropped),
        static_cast<long long>(counts.starved));
    std::printf("main thread busy while playing: stage %.1f %%, bare player %.1f %% (%lld dropped): ratio %.2f\n",
        busy * 100, bare.busy * 100, static_cast<long long>(bare.dropped), bare.busy > 0 ? busy / bare.busy : 0);

    // Seeking: from the seek to the first new picture on the stage, and to its own picture.
    std::vector<double> firsts;
    std::vector<double> latencies;
    for (const double time : seekTimes()) {
        const int before = pictureNumber(movie.picture());
        QElapsedTimer timer;
        timer.start();
        model.seek(time);
        std::optional<double> first;
        runUntil(
            [&] {
                const int number = pictureNumber(movie.picture());
                if (!first && number != before)
                    first = timer.nsecsElapsed() / 1e6;
                return number == numberAt(time);
            },
            5);
        latencies.push_back(timer.nsecsElapsed() / 1e6);
        firsts.push_back(first.value_or(latencies.back()));
    }
    const Spread seek = spread(latencies);
    const Spread glance = spread(firsts);
    std::printf("seek on the stage: a new picture after %.1f ms at the median (95th percentile %.1f ms), its own "
                "picture after %.1f ms (%.1f ms); bare player's exact seek %.1f ms (%.1f ms): ratios %.2f and %.2f\n",
        glance.median, glance.high, seek.median, seek.high, bare.seek.median, bare.seek.high,
        glance.median / bare.seek.median, seek.median / bare.seek.median);

    // Scrubbing: a seek at every display frame, three pictures on each time, then the playhead rests.
    int ticks = 0;
    int fresh = 0;
    int last = pictureNumber(movie.picture());
    int picture = 2 * bench::reviewRate;
    const auto middle = [](int number) { return (number + 0.5) / bench::reviewRate; };
    for (; ticks < 2 * bench::reviewRate; ++ticks) {
        picture += 3;
        model.seek(middle(picture));
        QElapsedTimer frame;
        frame.start();
        runUntil([&] { return frame.elapsed() >= 16; }, 1);
        if (const int number = pictureNumber(movie.picture()); number != last) {
            ++fresh;
            last = number;
        }
    }
    QElapsedTimer rest;
    rest.start();
    runUntil([&] { return pictureNumber(movie.picture()) == numberAt(middle(picture)); }, 5);
    std::printf("scrubbing: a new picture at %d of %d display frames (ratio %.2f); its own picture %.1f ms after the "
                "last seek, against the bare player's seek median: ratio %.2f\n",
        fresh, ticks, double(fresh) / ticks, rest.nsecsElapsed() / 1e6, rest.nsecsElapsed() / 1e6 / bare.seek.median);
    return 0;
}
