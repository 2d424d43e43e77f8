#include "base/Cancelled.h"
#include "base/Clock.h"
#include "model/SampleProject.h"
#include "panels/film/FilmSamples.h"
#include "panels/film/MovingFilmThumb.h"
#include "render/VudovaScene.h"
#include "shell/kit/Motion.h"
#include "support/AwaitResult.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The built-in sample, taken once for the suite.
struct Samples : ::testing::Test {
    static inline std::shared_ptr<const FilmSamples> example;

    static void SetUpTestSuite()
    {
        if (std::optional<FilmSamples> made = FilmSamples::example({}))
            example = std::make_shared<const FilmSamples>(std::move(*made));
    }

    void SetUp() override { ASSERT_TRUE(example) << "the starter movie is readable"; }
};

bool varied(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// When the moving preview changed its picture, on the virtual clock, and whether it then showed a frame.
struct PlayLog {
    std::vector<std::pair<double, bool>> changes;

    int frames() const
    {
        return int(std::count_if(changes.begin(), changes.end(), [](const auto& change) { return change.second; }));
    }
};

// Runs the play: virtual time moves in steps of 5 ms whenever the preview sleeps, while renders run at their own
// pace; ends once `done` holds or `seconds` of virtual time have passed.
void drive(VirtualClock& clock, const std::function<bool()>& done, double seconds)
{
    const double end = clock.now() + seconds;
    QElapsedTimer guard;
    guard.start();
    while (!done() && clock.now() < end && guard.elapsed() < 60000) {
        if (clock.sleepers() > 0)
            clock.advance(0.005);
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

} // namespace

TEST_F(Samples, TheBuiltInSetIsSixStillsOfTheSampleMovieWithThreePlates)
{
    const FilmSamples& s = *example;
    EXPECT_TRUE(s.isExample);
    ASSERT_EQ(s.frames.size(), 6u);
    for (const QImage& still : s.frames) {
        EXPECT_LE(still.width(), 720);
        EXPECT_LE(still.height(), 405);
        EXPECT_TRUE(varied(still));
    }
    EXPECT_EQ(s.source.cacheKey(), s.frames[0].cacheKey());
    EXPECT_NE(s.frames[0], s.frames[5]) << "stills at different times";
    // Plates at 11.6 s, 6.9 s and 14.2 s.
    EXPECT_EQ(s.plates.at(1), s.frames[4]);
    EXPECT_EQ(s.plates.at(2), s.frames[2]);
    EXPECT_EQ(s.plates.at(3), s.frames[5]);
    EXPECT_EQ(s.script.steps.size(), 6u);
    EXPECT_GT(s.take.duration, 14.2);
}

TEST_F(Samples, TheUsersSetNeedsAThumbnailForEveryScene)
{
    DemoScript script = SampleProject::script();
    script.steps.resize(3);
    const Recording take = example->take;
    const std::vector<QImage> three(example->frames.begin(), example->frames.begin() + 3);
    const auto made = [](std::vector<QImage> thumbs, std::optional<DemoScript> s, std::optional<Recording> r) {
        return awaitResult(FilmSamples::make(std::move(thumbs), std::move(s), std::move(r), {}));
    };

    const std::optional<FilmSamples> users = made(three, script, take);
    ASSERT_TRUE(users);
    EXPECT_FALSE(users->isExample);
    EXPECT_EQ(users->frames.size(), 3u);
    EXPECT_EQ(users->plates.at(1), three[2]);
    EXPECT_EQ(users->plates.at(2), three[1]);
    EXPECT_EQ(users->plates.at(3), three[2]);

    DemoScript one = script;
    one.steps.resize(1);
    const std::optional<FilmSamples> single = made({three[0]}, one, take);
    ASSERT_TRUE(single);
    for (const int plate : {1, 2, 3})
        EXPECT_EQ(single->plates.at(plate), three[0]);
    EXPECT_EQ(single->source, three[0]);

    // A scene without a thumbnail, no thumbnails, no script or no recording: the built-in sample.
    const std::vector<QImage> two(three.begin(), three.begin() + 2);
    for (const std::optional<FilmSamples>& fallback : {made(two, script, take), made({}, script, take),
             made(three, std::nullopt, take), made(three, script, std::nullopt)}) {
        ASSERT_TRUE(fallback);
        EXPECT_TRUE(fallback->isExample);
        EXPECT_EQ(fallback->frames.size(), 6u);
    }
}

TEST_F(Samples, ScreensRenderTheTemplatesFilmOnTheStills)
{
    const FilmSamples::Screen screen = example->screen(FilmTemplate::rush, 576, {});
    ASSERT_TRUE(screen.scene->film());
    EXPECT_EQ(screen.scene->canvas(), QSizeF(576, 324));
    for (const double fraction : {0.0, 0.5, 1.0}) {
        const QImage frame = screen.picture(fraction, {});
        EXPECT_EQ(frame.size(), QSize(576, 324));
        EXPECT_TRUE(varied(frame)) << fraction;
    }
    EXPECT_NE(screen.picture(0, {}), screen.picture(0.5, {}));

    // A timeline whose shots outrun the stills draws on the last still.
    FilmSamples few = *example;
    few.frames.resize(1);
    EXPECT_EQ(few.screen(FilmTemplate::rush, 256, {}).picture(1, {}).size(), QSize(256, 144));

    // A window take is drawn without browser chrome, a page or a script without a source with light chrome.
    EXPECT_EQ(screen.scene->settings().frame, BrowserFrame::light);
    EXPECT_EQ(screen.scene->settings().cursorSize, 1.65);
    FilmSamples window = *example;
    window.script.capture = CaptureSource{CaptureSource::Kind::window, QStringLiteral("Notes"), std::nullopt};
    EXPECT_EQ(window.screen(FilmTemplate::rush, 256, {}).scene->settings().frame, BrowserFrame::none);
    window.script.capture->kind = CaptureSource::Kind::web;
    EXPECT_EQ(window.screen(FilmTemplate::rush, 256, {}).scene->settings().frame, BrowserFrame::light);

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(screen.picture(0, stopped.get_token()), Cancelled);
    EXPECT_THROW(example->screen(FilmTemplate::rush, 256, stopped.get_token()), Cancelled);
}

TEST_F(Samples, ThumbnailsCoverTheGoalUnlessCancelled)
{
    const std::map<FilmTemplate, QImage> thumbs = example->thumbnails(FilmGoal::showcase, {});
    ASSERT_EQ(thumbs.size(), 5u);
    for (const FilmTemplate film : goalOptions(FilmGoal::showcase)) {
        ASSERT_TRUE(thumbs.contains(film));
        EXPECT_EQ(thumbs.at(film).size(), QSize(256, 144));
        EXPECT_TRUE(varied(thumbs.at(film)));
    }
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_TRUE(example->thumbnails(FilmGoal::showcase, stopped.get_token()).empty());
}

TEST_F(Samples, AMovingPreviewWaitsThenPlaysEightyFiveFramesAndReturnsToThePoster)
{
    VirtualClock clock;
    MovingFilmThumb thumb(clock);
    PlayLog log;
    QObject::connect(&thumb, &MovingFilmThumb::pictureChanged, &thumb,
        [&] { log.changes.emplace_back(clock.now(), thumb.current().has_value()); });
    const QImage poster = example->frames[3];
    thumb.setFilm(example, FilmTemplate::rush, poster, 0);
    thumb.show();
    drive(
        clock, [&] { return log.frames() == 85 && !log.changes.back().second; }, 20);

    ASSERT_EQ(log.frames(), 85);
    ASSERT_EQ(log.changes.size(), 86u);
    EXPECT_GE(log.changes.front().first, 0.09 - 1e-9) << "nothing renders during the first 0.09 s";
    for (std::size_t i = 1; i < 85; ++i)
        EXPECT_GE(log.changes[i].first - log.changes[i - 1].first, 0.04 - 1e-9) << "frame " << i;
    EXPECT_GE(log.changes[85].first - log.changes[84].first, 0.5 - 1e-9) << "the last frame holds";
    EXPECT_FALSE(log.changes.back().second);
    EXPECT_EQ(thumb.shown(), poster);
    EXPECT_EQ(thumb.accessibleName(), "Motion preview with Velmora");

    // It plays once: nothing waits for more time.
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.sleepers(), 0u);
    EXPECT_EQ(log.changes.size(), 86u);
}

TEST_F(Samples, AMovingPreviewCancelledInItsDelayNeverRendersAndReducedMotionWaitsForAReplay)
{
    VirtualClock clock;
    MovingFilmThumb thumb(clock);
    PlayLog log;
    QObject::connect(&thumb, &MovingFilmThumb::pictureChanged, &thumb,
        [&] { log.changes.emplace_back(clock.now(), thumb.current().has_value()); });
    thumb.show();

    // Quick hovering: each template replaces the last before its delay is over.
    for (const FilmTemplate film : goalOptions(FilmGoal::hype)) {
        thumb.setFilm(example, film, {}, 0);
        clock.advance(0.05);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(log.frames(), 0);
    EXPECT_EQ(clock.sleepers(), 1u) << "only the last template still waits";

    // Without samples nothing plays.
    thumb.setFilm(nullptr, FilmTemplate::orbit, {}, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.sleepers(), 0u);

    Motion::setReduced(true);
    thumb.setFilm(example, FilmTemplate::orbit, {}, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.sleepers(), 0u) << "reduced motion keeps the poster";
    thumb.setFilm(example, FilmTemplate::orbit, {}, 1);
    drive(
        clock, [&] { return log.frames() > 0; }, 2);
    EXPECT_GT(log.frames(), 0) << "a replay request plays once";

    // The setting is part of the request: motion back on plays the preview again, off again stops it at the poster.
    const int played = log.frames();
    Motion::setReduced(false);
    drive(
        clock, [&] { return log.frames() > played + 2; }, 2);
    EXPECT_GT(log.frames(), played + 2);
    Motion::setReduced(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(thumb.current().has_value());
    EXPECT_EQ(clock.sleepers(), 0u);
    Motion::setReduced(false);
}

// A preview that goes while it plays, in its first delay or between frames, has unwound by the time it is gone:
// nothing of it sleeps on the clock any more, nor holds the samples.
TEST_F(Samples, AMovingPreviewThatGoesWhilePlayingHasUnwound)
{
    for (const int frames : {0, 3}) {
        SCOPED_TRACE(frames);
        VirtualClock clock;
        const long holders = example.use_count();
        {
            PlayLog log;
            MovingFilmThumb thumb(clock);
            QObject::connect(&thumb, &MovingFilmThumb::pictureChanged, &thumb,
                [&] { log.changes.emplace_back(clock.now(), thumb.current().has_value()); });
            thumb.setFilm(example, FilmTemplate::rush, {}, 0);
            thumb.show();
            drive(
                clock, [&] { return log.frames() >= frames && clock.sleepers() == 1; }, 5);
            ASSERT_EQ(log.frames(), frames);
            ASSERT_EQ(clock.sleepers(), 1u);
        }
        EXPECT_EQ(clock.sleepers(), 0u);
        EXPECT_EQ(example.use_count(), holders);
    }
}
