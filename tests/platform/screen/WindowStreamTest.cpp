/*
 * Records a live test window into a movie and checks both the handler calls and the finished file.
 * Handlers can run on the stream's own thread, so Reports gathers their calls under a mutex and
 * the tests poll it. Each recording test waits for "started" before it goes on, and the two that
 * finish a movie start their clock there to compare its length. The fixture owns Reports and the
 * window, so both outlive a stream created inside a test.
 */
#include "platform/screen/WindowStream.h"

#include "support/FakeUser.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaInfo.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace kestrava;
using namespace std::chrono_literals;

namespace {

// What the stream reported, in order.
struct Reports {
    std::mutex mutex;
    std::vector<QString> calls;
    std::vector<QRect> places;

    // The lambdas keep a pointer to this object, so it must outlive the stream. Places are kept
    // apart from the calls, because their number varies with the window's movement.
    WindowStream::Handlers handlers()
    {
        return {
            [this] { add(QStringLiteral("started")); },
            [this](QRect place) {
                const std::lock_guard lock(mutex);
                places.push_back(place);
            },
            [this] { add(QStringLiteral("finished")); },
            [this](QString why) { add(QStringLiteral("failed: ") + why); },
            [this] { add(QStringLiteral("ended")); },
        };
    }
    void add(QString call)
    {
        const std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    // Returns a copy, so the caller can go through it while the stream adds more.
    std::vector<QString> seen()
    {
        const std::lock_guard lock(mutex);
        return calls;
    }
    // Looks up to 500 times, 10 ms apart, so it gives up after about five seconds. The lock is
    // free during the sleep, otherwise the stream could not add the call.
    bool waitFor(const QString& call)
    {
        for (int i = 0; i < 500; ++i) {
            const auto now = seen();
            if (std::find(now.begin(), now.end(), call) != now.end())
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

class WindowStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X11 display";
        ASSERT_NE(window.id(), 0u);
    }

    test::TestWindow window{QStringLiteral("Recorded")};
    test::FakeUser user;
    test::TempDir folder;
    Reports reports;
};

} // namespace

TEST_F(WindowStreamTest, RecordsTheWindowFittedIntoTheMovieWhileItMoves)
{
    const QString movie = folder.file(QStringLiteral("window.mp4"));
    WindowStream stream(window.id(), movie, {QSize(400, 400), 30}, reports.handlers());
    ASSERT_TRUE(reports.waitFor(QStringLiteral("started")));
    const auto begun = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(700ms);
    user.moveWindow(window.id(), 500, 300);
    std::this_thread::sleep_for(800ms);
    stream.stop();
    const double recorded = seconds(std::chrono::steady_clock::now() - begun);
    // A second stop() must do nothing: the list below has "finished" once. It is read without
    // waiting, so stop() has to return only after that call.
    stream.stop();

    EXPECT_EQ(reports.seen(), (std::vector<QString>{"started", "finished"}));
    // One place for the start and at least one for the move; places in between are allowed.
    ASSERT_GE(reports.places.size(), 2u);
    EXPECT_EQ(reports.places.front(), QRect(40, 40, 320, 200));
    EXPECT_EQ(reports.places.back(), QRect(500, 300, 320, 200));

    const MediaInfo info = probeMedia(movie);
    ASSERT_TRUE(info.video);
    EXPECT_EQ(info.video->size, QSize(400, 400));
    // Start plus duration is the movie's end on its own timeline, so a first frame that comes late
    // does not count as lost time.
    EXPECT_NEAR(info.video->start + info.video->duration, recorded, 0.25);
    EXPECT_GE(info.video->frameCount, 5);
    // For 1.5 s at 30 frames a second this allows 45 + 1 frames.
    EXPECT_LE(info.video->frameCount, std::llround(info.video->duration * 30) + 1); // at most the frame rate

    // 320 x 200 fits as 400 x 250, between black bands of 75 rows.
    FrameReader reader(MediaFile{movie});
    // The window moves after about 0.7 s, so one frame is from before the move and the other from
    // after it.
    const auto early = reader.frame(0.2);
    const auto late = reader.frame(1.3);
    ASSERT_TRUE(early && late);
    // Rows 30 and 370 lie in the black bands, 0 to 74 and 325 to 399, and row 200 in the picture.
    // The limits leave room for lossy encoding.
    EXPECT_LT(qGray(early->pixel(200, 30)), 16);
    EXPECT_LT(qGray(early->pixel(200, 370)), 16);
    EXPECT_GT(qGray(early->pixel(10, 200)), 32);
    // Rows 80 to 319 lie within the picture's 75 to 324, so the bands stay out of the comparison.
    EXPECT_NE(early->copy(0, 80, 400, 240), late->copy(0, 80, 400, 240)); // the window kept painting
}

TEST_F(WindowStreamTest, ClosingTheWindowEndsTheMovie)
{
    const QString movie = folder.file(QStringLiteral("window.mp4"));
    // A handler may stop the stream from the stream's own thread.
    std::optional<WindowStream> stream;
    WindowStream::Handlers handlers = reports.handlers();
    // The capture copies the recording handler before it is replaced, so the new one can still
    // call it. The stream is an optional so that this lambda can refer to it before it is created.
    handlers.ended = [&, ended = handlers.ended] {
        ended();
        // Called on the stream's own thread, so stop() must not wait here for that thread to end.
        stream->stop();
    };
    stream.emplace(window.id(), movie, WindowStream::Settings{QSize(320, 200), 60}, std::move(handlers));
    ASSERT_TRUE(reports.waitFor(QStringLiteral("started")));
    const auto begun = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(600ms);
    window.kill();
    const double recorded = seconds(std::chrono::steady_clock::now() - begun);
    // No stop() has come from the test's thread yet; the closed window alone must bring the movie
    // to its end.
    ASSERT_TRUE(reports.waitFor(QStringLiteral("finished")));
    stream->stop();

    EXPECT_EQ(reports.seen(), (std::vector<QString>{"started", "ended", "finished"}));
    const MediaInfo info = probeMedia(movie);
    ASSERT_TRUE(info.video);
    EXPECT_EQ(info.video->size, QSize(320, 200));
    EXPECT_NEAR(info.video->start + info.video->duration, recorded, 0.25);
}

TEST_F(WindowStreamTest, DroppedUnstoppedLeavesNoMovieAndCallsNothingMore)
{
    const QString movie = folder.file(QStringLiteral("window.mp4"));
    {
        WindowStream stream(window.id(), movie, {QSize(320, 200), 30}, reports.handlers());
        ASSERT_TRUE(reports.waitFor(QStringLiteral("started")));
        std::this_thread::sleep_for(200ms);
    }
    // Read right after the destructor, which must neither report "finished" nor keep the partial
    // movie.
    EXPECT_EQ(reports.seen(), std::vector<QString>{"started"});
    EXPECT_FALSE(QFile::exists(movie));
}

TEST_F(WindowStreamTest, AWindowThatIsNotOpenIsRefused)
{
    const QString movie = folder.file(QStringLiteral("window.mp4"));
    try {
        // The refusal is an exception from the constructor, not a call to the failed handler,
        // since no stream comes to exist.
        WindowStream stream(0x7fffffff, movie, {QSize(320, 200), 30}, reports.handlers());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The selected window was closed.");
    }
    EXPECT_FALSE(QFile::exists(movie));
}
