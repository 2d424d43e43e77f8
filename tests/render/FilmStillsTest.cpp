/*
 * Reads stills from small generated movies and checks which frame comes back for each plate, and
 * how an unreadable file or a stop request ends the task.
 */
#include "MediaFixtures.h"
#include "base/Cancelled.h"
#include "render/FilmRenderer.h"
#include "support/TempDir.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// The failure a task ends with, caught inside a coroutine.
std::string failureOf(QCoro::Task<std::map<int, QImage>> task)
{
    // The coroutine reaches the task through the lambda's capture, so both must live until it
    // finishes; waitFor blocks until then.
    auto caught = [&task]() -> QCoro::Task<std::string> {
        try {
            co_await std::move(task);
        } catch (const Cancelled&) {
            co_return "cancelled";
        } catch (const std::exception& error) {
            co_return error.what();
        }
        co_return "";
    };
    return QCoro::waitFor(caught());
}

} // namespace

TEST(FilmStillsTest, TakesTheExactFrameAtEachPlateTime)
{
    test::TempDir dir;
    const QString movie = dir.file("take.mp4");
    test::writeIndexedMovie(movie, 60, 30);
    Recording recording;
    recording.rawURL = QUrl::fromLocalFile(movie);
    recording.duration = 2;
    recording.viewport = {320, 240};
    // At 30 frames a second 0.5 s is frame 15. 1.21 s gives 36.3, so frame 36, which starts at 1.2
    // s, is the one showing. The results keep the plate numbers as keys.
    const auto stills = QCoro::waitFor(FilmRenderer::stills({{1, 0.5}, {3, 1.21}}, recording, {}));
    ASSERT_EQ(stills.size(), 2u);
    EXPECT_EQ(test::pictureIndex(stills.at(1)), 15);
    EXPECT_EQ(test::pictureIndex(stills.at(3)), 36);
    EXPECT_EQ(stills.at(1).size(), QSize(320, 240));
}

TEST(FilmStillsTest, AnEmptyMapNeverOpensTheRecordingAndCancellationStopsTheRead)
{
    Recording missing;
    missing.rawURL = QUrl::fromLocalFile("/nonexistent/take.mp4");
    // The path does not exist, so success here means that an empty request returns before the file
    // is touched; one plate is enough to get the error.
    EXPECT_TRUE(QCoro::waitFor(FilmRenderer::stills({}, missing, {})).empty());
    EXPECT_EQ(failureOf(FilmRenderer::stills({{2, 0.5}}, missing, {})), "The media file could not be read.");

    test::TempDir dir;
    const QString movie = dir.file("take.mp4");
    test::writeIndexedMovie(movie, 30, 30);
    Recording recording;
    recording.rawURL = QUrl::fromLocalFile(movie);
    recording.duration = 1;
    std::stop_source stop;
    // Stopping before the call makes the outcome independent of timing, and the movie itself is
    // readable, so the stop is what ends the task.
    stop.request_stop();
    EXPECT_EQ(failureOf(FilmRenderer::stills({{2, 0.5}}, recording, stop.get_token())), "cancelled");
}
