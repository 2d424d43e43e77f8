#include "capture/WindowCapture.h"

#include "DesktopTestWindow.h"
#include "model/Scratch.h"
#include "platform/media/MediaInfo.h"
#include "support/AwaitResult.h"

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
    while (timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QStringList scratchMovies()
{
    return QDir(Scratch::directory()).entryList({QStringLiteral("window-*")});
}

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
    test::DesktopTestWindow app(QStringLiteral("Capture me"), QSize(400, 300));
    const std::optional<DesktopWindow> window = app.listed();
    ASSERT_TRUE(window);
    WindowCapture capture;
    int systemEnds = 0;
    capture.onSystemEnd = [&] { ++systemEnds; };
    capture.prepare(*window);
    EXPECT_EQ(capture.chosenName(), QStringLiteral("KestravaTestWindow"));
    EXPECT_EQ(capture.baseSize(), QSizeF(400, 300));
    test::awaitResult(capture.start(*window, {}));
    ASSERT_TRUE(capture.startedAt());

    app.focus();
    const QPoint centre = window->frame.center();
    app.movePointer(centre.x(), centre.y());
    WindowCapture::Cursor cursor = capture.cursor();
    ASSERT_TRUE(cursor.point);
    EXPECT_NEAR(cursor.point->x(), 200, 1);
    EXPECT_NEAR(cursor.point->y(), 150, 1);
    EXPECT_FALSE(cursor.pressed);
    app.click();
    EXPECT_TRUE(capture.cursor().pressed); // a click between two readings still counts, once
    EXPECT_FALSE(capture.cursor().pressed);

    app.moveTo(600, 500);
    wait(0.3);
    EXPECT_EQ(capture.lastScreenRect().topLeft(), QPointF(600, 500));
    app.movePointer(610, 520);
    cursor = capture.cursor();
    ASSERT_TRUE(cursor.point);
    EXPECT_NEAR(cursor.point->x(), 10, 1);
    EXPECT_NEAR(cursor.point->y(), 20, 1);
    app.movePointer(5, 5);
    EXPECT_FALSE(capture.cursor().point); // outside the window

    app.movePointer(610, 520);
    test::DesktopTestWindow other(QStringLiteral("In front"), QSize(100, 100));
    other.focus();
    EXPECT_FALSE(capture.cursor().point); // another application is in front

    wait(0.8);
    const std::vector<InteractionEvent> events{
        {0.2, QPointF(10, 20), true, std::nullopt}, {99, QPointF(1, 1), false, std::nullopt}};
    const Recording take = test::awaitResult(capture.finish(events, {}));
    EXPECT_EQ(systemEnds, 0);
    EXPECT_EQ(take.viewport, QSizeF(400, 300));
    ASSERT_EQ(take.events.size(), 1u);
    EXPECT_TRUE(take.slices.empty());
    EXPECT_FALSE(take.microphone);
    const MediaInfo movie = probeMedia(take.rawURL.toLocalFile());
    ASSERT_TRUE(movie.video);
    EXPECT_EQ(movie.video->size, QSize(400, 300));
    EXPECT_GT(take.duration, 1.0);
    EXPECT_NEAR(take.duration, movie.video->duration, 1e-6);
    EXPECT_FALSE(capture.startedAt());
}

TEST(WindowCapture, ShortTakeIsRefusedAndItsMovieDeleted)
{
    test::DesktopTestWindow app(QStringLiteral("Short"), QSize(200, 200));
    const std::optional<DesktopWindow> window = app.listed();
    ASSERT_TRUE(window);
    WindowCapture capture;
    capture.prepare(*window);
    test::awaitResult(capture.start(*window, {}));
    wait(0.1);
    EXPECT_EQ(message([&] { test::awaitResult(capture.finish({}, {})); }),
        "Record at least one second before stopping.");
    EXPECT_TRUE(scratchMovies().isEmpty()) << scratchMovies().join(' ').toStdString();
}

TEST(WindowCapture, ClosingTheWindowEndsTheTake)
{
    test::DesktopTestWindow app(QStringLiteral("Closing"), QSize(320, 240));
    const std::optional<DesktopWindow> window = app.listed();
    ASSERT_TRUE(window);
    WindowCapture capture;
    int systemEnds = 0;
    capture.onSystemEnd = [&] { ++systemEnds; };
    capture.prepare(*window);
    test::awaitResult(capture.start(*window, {}));
    wait(0.8);
    app.close();
    QElapsedTimer timer;
    timer.start();
    while (systemEnds == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GE(systemEnds, 1);
    const Recording take = test::awaitResult(capture.finish({}, {}));
    EXPECT_GT(take.duration, 0.5);
    EXPECT_TRUE(probeMedia(take.rawURL.toLocalFile()).video);
}

TEST(WindowCapture, DiscardLeavesNoMovie)
{
    test::DesktopTestWindow app(QStringLiteral("Thrown away"), QSize(200, 160));
    const std::optional<DesktopWindow> window = app.listed();
    ASSERT_TRUE(window);
    WindowCapture capture;
    capture.prepare(*window);
    test::awaitResult(capture.start(*window, {}));
    wait(0.3);
    test::awaitResult(capture.discard());
    EXPECT_TRUE(scratchMovies().isEmpty());
    EXPECT_EQ(message([&] { test::awaitResult(capture.finish({}, {})); }), "Select a window before starting.");
}
