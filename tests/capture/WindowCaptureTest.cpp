/*
 * Exercises WindowCapture with real test windows on a live display, except for the two geometry
 * tests, which call its static functions with plain numbers. A live test builds a Recorded, which
 * opens a window, looks it up in the desktop's list and starts a take. It then drives pointer,
 * focus and window position through FakeUser and reads the capture's answers back. Notifications
 * arrive through the Qt event loop, so tests spin that loop instead of sleeping. Each take ends by
 * finish() or discard(), and the resulting movie, or its absence from the scratch folder, is
 * checked on disk.
 */
#include "capture/WindowCapture.h"

#include "ListedWindow.h"
#include "model/Scratch.h"
#include "platform/media/MediaInfo.h"
#include "support/AwaitResult.h"
#include "support/FakeUser.h"
#include "support/TestWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// Lets the capture's notifications arrive for `seconds` of real time.
void wait(double seconds)
{
    QElapsedTimer timer;
    timer.start();
    // Events are handled in slices of at most 10 ms until the time is up; a plain sleep would
    // leave queued notifications undelivered.
    while (timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QStringList scratchMovies()
{
    return QDir(Scratch::directory()).entryList({QStringLiteral("window-*")});
}

// A capture of the test window, recording.
struct Recorded {
    // If the window is not found in the desktop's list, the constructor returns without recording,
    // so a test has to assert `window` before it uses `capture`.
    explicit Recorded(const QString& title, QSize size)
        : app(title, size)
        , window(test::listedWindow(app.id()))
    {
        if (!window)
            return;
        capture.prepare(*window);
        test::awaitResult(capture.start(*window, {}));
    }

    // Members are initialised in this order: `window` is looked up by the id of `app`, so `app`
    // must come first. Destruction runs backwards, so the capture goes before the window it
    // records.
    test::TestWindow app;
    std::optional<DesktopWindow> window;
    WindowCapture capture;
};

// Gives the text of the exception thrown by `work`, or an empty string when nothing is thrown, so
// comparing with an expected message also fails if the call succeeds.
std::string message(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(WindowCaptureGeometry, StreamSizeIsEvenAndCapped)
{
    struct Case {
        QSizeF points;
        double scale;
        QSize pixels;
    };
    // 2400x1200 at scale 2 would be 4800x2400 and is shrunk by 0.8 to 3840x1920, keeping its
    // shape. 45 is odd and becomes 46. Scale 0.5 counts as 1, and scale 3 as 2.
    for (const Case& c : {Case{{1200, 800}, 2, {2400, 1600}}, Case{{2400, 1200}, 2, {3840, 1920}},
             Case{{40, 40}, 1, {40, 40}}, Case{{45, 45}, 1, {46, 46}}, Case{{300, 200}, 0.5, {300, 200}},
             Case{{100, 100}, 3, {200, 200}}}) {
        EXPECT_EQ(WindowCapture::streamSize(c.points, c.scale), c.pixels) << c.points.width() << "x" << c.points.height();
    }
}

TEST(WindowCaptureGeometry, ScreenPointsMapIntoTheContent)
{
    const QSizeF base(400, 300);
    const QRectF larger(90, 40, 420, 320); // 10 points larger on every side
    // The centre (300, 200) lies 210 and 160 from the larger rectangle's corner; less the 10 point
    // margin that gives (200, 150).
    EXPECT_EQ(WindowCapture::contentPoint(larger.center(), larger, base), QPointF(200, 150));
    const QRectF same(100, 50, 400, 300);
    EXPECT_EQ(WindowCapture::contentPoint(QPointF(110, 60), same, base), QPointF(10, 10));
}

TEST(WindowCapture, RefusesWhatCannotBeRecorded)
{
    WindowCapture capture;
    EXPECT_EQ(message([&] { test::awaitResult(capture.finish({}, {})); }), "Select a window before starting.");
    DesktopWindow thin;
    thin.frame = QRect(0, 0, 1000, 31);
    capture.prepare(thin);
    EXPECT_EQ(message([&] { test::awaitResult(capture.start(thin, {})); }), "Choose an open window to record.");
    EXPECT_EQ(capture.chosenName(), QStringLiteral("Desktop app"));
}

TEST(WindowCapture, RecordsTheWindowFollowsItAndMapsThePointer)
{
    Recorded take(QStringLiteral("Capture me"), QSize(400, 300));
    ASSERT_TRUE(take.window);
    auto& [app, window, capture] = take;
    int systemEnds = 0;
    capture.onSystemEnd = [&] { ++systemEnds; };
    EXPECT_EQ(capture.chosenName(), QStringLiteral("KestravaTestWindow"));
    EXPECT_EQ(capture.baseSize(), QSizeF(400, 300));
    ASSERT_TRUE(capture.startedAt());
    test::FakeUser user;

    // The recorded application has to be in front, or cursor() gives no point, as the check with
    // the second window shows.
    user.focus(app.id());
    const QPoint centre = window->frame.center();
    user.movePointer(centre.x(), centre.y());
    WindowCapture::Cursor cursor = capture.cursor();
    ASSERT_TRUE(cursor.point);
    // QRect::center() rounds down: in a 400 wide window it lies 199 from the left edge, hence the
    // tolerance of 1.
    EXPECT_NEAR(cursor.point->x(), 200, 1);
    EXPECT_NEAR(cursor.point->y(), 150, 1);
    EXPECT_FALSE(cursor.pressed);
    user.button(1, true);
    user.button(1, false);
    EXPECT_TRUE(capture.cursor().pressed); // a click between two readings still counts, once
    EXPECT_FALSE(capture.cursor().pressed);

    user.moveWindow(app.id(), 600, 500);
    wait(0.3);
    EXPECT_EQ(capture.lastScreenRect().topLeft(), QPointF(600, 500));
    user.movePointer(610, 520);
    cursor = capture.cursor();
    ASSERT_TRUE(cursor.point);
    EXPECT_NEAR(cursor.point->x(), 10, 1);
    EXPECT_NEAR(cursor.point->y(), 20, 1);
    user.movePointer(5, 5);
    EXPECT_FALSE(capture.cursor().point); // outside the window

    // Puts the pointer back over the recorded window, so that the missing point below comes from
    // the focus change and not from the position.
    user.movePointer(610, 520);
    test::TestWindow other(QStringLiteral("In front"), QSize(100, 100));
    user.focus(other.id());
    EXPECT_FALSE(capture.cursor().point); // another application is in front

    // With the earlier 0.3 seconds this takes the recording past the one second that finish()
    // demands.
    wait(0.8);
    // The second event lies at 99 seconds, far beyond the end of the take, and is dropped; one
    // event remains.
    const std::vector<InteractionEvent> events{
        {0.2, QPointF(10, 20), true, std::nullopt}, {99, QPointF(1, 1), false, std::nullopt}};
    const Recording recording = test::awaitResult(capture.finish(events, {}));
    EXPECT_EQ(systemEnds, 0);
    EXPECT_EQ(recording.viewport, QSizeF(400, 300));
    ASSERT_EQ(recording.events.size(), 1u);
    EXPECT_TRUE(recording.slices.empty());
    EXPECT_FALSE(recording.microphone);
    const MediaInfo movie = probeMedia(recording.rawURL.toLocalFile());
    ASSERT_TRUE(movie.video);
    EXPECT_EQ(movie.video->size, QSize(400, 300));
    EXPECT_GT(recording.duration, 1.0);
    EXPECT_NEAR(recording.duration, movie.video->duration, 1e-6);
    EXPECT_FALSE(capture.startedAt());
}

TEST(WindowCapture, ShortTakeIsRefusedAndItsMovieDeleted)
{
    Recorded take(QStringLiteral("Short"), QSize(200, 200));
    ASSERT_TRUE(take.window);
    WindowCapture& capture = take.capture;
    wait(0.1);
    EXPECT_EQ(message([&] { test::awaitResult(capture.finish({}, {})); }),
        "Record at least one second before stopping.");
    EXPECT_TRUE(scratchMovies().isEmpty()) << scratchMovies().join(' ').toStdString();
}

TEST(WindowCapture, ClosingTheWindowEndsTheTake)
{
    Recorded take(QStringLiteral("Closing"), QSize(320, 240));
    ASSERT_TRUE(take.window);
    WindowCapture& capture = take.capture;
    int systemEnds = 0;
    capture.onSystemEnd = [&] { ++systemEnds; };
    // About 0.8 seconds are recorded before the window goes, so the length check below asks for
    // just 0.5.
    wait(0.8);
    take.app.kill();
    QElapsedTimer timer;
    timer.start();
    while (systemEnds == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The end may be reported more than once; the test needs at least one report within five
    // seconds.
    EXPECT_GE(systemEnds, 1);
    const Recording recording = test::awaitResult(capture.finish({}, {}));
    EXPECT_GT(recording.duration, 0.5);
    EXPECT_TRUE(probeMedia(recording.rawURL.toLocalFile()).video);
}

TEST(WindowCapture, DiscardLeavesNoMovie)
{
    Recorded take(QStringLiteral("Thrown away"), QSize(200, 160));
    ASSERT_TRUE(take.window);
    WindowCapture& capture = take.capture;
    wait(0.3);
    test::awaitResult(capture.discard());
    EXPECT_TRUE(scratchMovies().isEmpty());
    // After discard() the capture answers as if no window had been chosen.
    EXPECT_EQ(message([&] { test::awaitResult(capture.finish({}, {})); }), "Select a window before starting.");
}
