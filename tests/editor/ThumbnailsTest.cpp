// Scene pictures read from a movie made at test time whose pictures encode their own index.

#include "editor/Thumbnails.h"
#include "platform/media/MediaFixtures.h"
#include "support/AwaitResult.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

constexpr int fps = 30;

TEST(StripFrames, FollowTheBudgetOfTheSceneCount)
{
    struct Case {
        double duration;
        int scenes;
        int frames;
    };
    const Case cases[] = {
        {3, 5, 6}, // ⌈5.4⌉
        {10, 5, 7},
        {0.5, 5, 2},
        {10.0 / 3, 1, 6}, // 1.8 × 10/3 is 6, not a hair above it
        {10, 13, 7},
        {10, 14, 6},
        {10, 16, 6},
        {10, 17, 5},
        {10, 19, 5},
        {10, 20, 4},
        {10, 24, 4},
        {10, 25, 3},
        {10, 32, 3},
        {10, 33, 2},
        {10, 48, 2},
        {10, 60, 2},
        {0, 1, 2},
    };
    for (const Case& item : cases)
        EXPECT_EQ(scenepictures::stripFrames(item.duration, item.scenes), item.frames)
            << item.duration << " s of " << item.scenes << " scenes";
}

class ScenePicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new test::TempDir;
        path_ = dir_->file(QStringLiteral("take.mp4"));
        test::writeIndexedMovie(path_, 5 * fps, fps, {320, 240});
    }
    static void TearDownTestSuite() { delete dir_; }

    // Scenes of 1, 3 and 1 s: they start at 0, 1 and 4 s.
    static DemoScript script()
    {
        DemoScript script;
        for (const double duration : {1.0, 3.0, 1.0}) {
            DemoStep step;
            step.duration = duration;
            script.steps.push_back(step);
        }
        return script;
    }

    static Recording take(const QString& path)
    {
        Recording recording;
        recording.rawURL = QUrl::fromLocalFile(path);
        recording.duration = 5;
        recording.viewport = {320, 240};
        return recording;
    }

    // Whether `picture` shows a frame within `tolerance` seconds of `seconds`.
    static bool near(const QImage& picture, double seconds, double tolerance)
    {
        return std::abs(test::pictureIndex(picture) / double(fps) - seconds) <= tolerance + 1.0 / fps;
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline QString path_;
};

TEST_F(ScenePicturesTest, ThumbnailsAreTakenAtSixTenthsOfEachScene)
{
    const DemoScript scenes = script();
    const Thumbnails pictures = test::awaitResult(makeThumbnails(scenes, take(path_)));
    ASSERT_EQ(pictures.size(), 3u);
    const double times[] = {0.6, 2.8, 4.6};
    for (size_t i = 0; i < 3; ++i) {
        const QImage& picture = pictures.at(scenes.steps[i].id);
        EXPECT_EQ(picture.size(), QSize(240, 180));
        EXPECT_TRUE(near(picture, times[i], scenepictures::thumbnailTolerance)) << test::pictureIndex(picture);
    }
}

TEST_F(ScenePicturesTest, StripsSpreadTheirFramesOverEachScene)
{
    const DemoScript scenes = script();
    const Filmstrips strips = test::awaitResult(readStrips(scenes, take(path_), {}));
    ASSERT_EQ(strips.size(), 3u);
    const std::vector<std::vector<double>> times = {
        {0.25, 0.75}, {1.25, 1.75, 2.25, 2.75, 3.25, 3.75}, {4.25, 4.75}};
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<QImage>& frames = strips.at(scenes.steps[i].id);
        ASSERT_EQ(frames.size(), times[i].size());
        for (size_t frame = 0; frame < frames.size(); ++frame) {
            EXPECT_EQ(frames[frame].size(), QSize(200, 150));
            EXPECT_TRUE(near(frames[frame], times[i][frame], scenepictures::stripTolerance))
                << "scene " << i << " frame " << frame << ": " << test::pictureIndex(frames[frame]);
        }
    }
}

TEST_F(ScenePicturesTest, UnreadableTakesAndStoppedReadsGiveEmptyMaps)
{
    const Recording missing = take(dir_->file(QStringLiteral("missing.mp4")));
    EXPECT_TRUE(test::awaitResult(makeThumbnails(script(), missing)).empty());
    EXPECT_TRUE(test::awaitResult(readStrips(script(), missing, {})).empty());
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_TRUE(test::awaitResult(readStrips(script(), take(path_), stopped.get_token())).empty());
}

} // namespace
