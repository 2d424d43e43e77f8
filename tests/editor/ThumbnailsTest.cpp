// Scene pictures read from a movie made at test time whose pictures encode their own index.

#include "editor/Thumbnails.h"
#include "platform/media/MediaFixtures.h"
#include "support/AwaitResult.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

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

    static std::shared_ptr<FrameCache> cache() { return std::make_shared<FrameCache>(); }

    static inline test::TempDir* dir_ = nullptr;
    static inline QString path_;
};

TEST_F(ScenePicturesTest, ThumbnailsAreTakenAtSixTenthsOfEachScene)
{
    const DemoScript scenes = script();
    const Thumbnails pictures = test::awaitResult(makeThumbnails(scenes, take(path_), cache()));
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
    const Filmstrips strips = test::awaitResult(readStrips(scenes, take(path_), cache(), {}));
    ASSERT_EQ(strips.size(), 3u);
    const std::vector<std::vector<double>> times = {{0.25, 0.75}, {1.25, 1.75, 2.25, 2.75, 3.25, 3.75}, {4.25, 4.75}};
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

TEST_F(ScenePicturesTest, AnEditOfOneSceneDecodesNoPictureOfTheOthers)
{
    struct Case {
        const char* edit;
        std::function<void(DemoScript&)> change;
        // Pictures the edited scene shows anew.
        std::size_t decoded;
    };
    const Case cases[] = {
        {"a caption of the middle scene", [](DemoScript& s) { s.steps[1].caption = QStringLiteral("Hello"); }, 0},
        // Its strip goes from 2 frames to 4; its still is the same picture of the take.
        {"a retime of the first scene", [](DemoScript& s) { s.steps[0].duration = 2; }, 4},
        {"a move of the last scene to the front",
            [](DemoScript& s) { std::rotate(s.steps.begin(), s.steps.end() - 1, s.steps.end()); }, 0},
    };
    for (const Case& item : cases) {
        const auto cache = this->cache();
        const DemoScript before = script();
        const Recording original = take(path_);
        test::awaitResult(makeThumbnails(before, original, cache));
        test::awaitResult(readStrips(before, original, cache, {}));
        const std::size_t first = cache->decoded();
        EXPECT_EQ(first, 13u) << item.edit;

        DemoScript after = before;
        item.change(after);
        const std::optional<Recording> recut = original.recut(before, after, {});
        ASSERT_TRUE(recut) << item.edit;
        const Thumbnails stills = test::awaitResult(makeThumbnails(after, *recut, cache));
        const Filmstrips strips = test::awaitResult(readStrips(after, *recut, cache, {}));
        EXPECT_EQ(cache->decoded() - first, item.decoded) << item.edit;

        // Each scene still shows its own part of the take.
        for (const DemoStep& step : after.steps) {
            const auto source = std::find_if(
                before.steps.begin(), before.steps.end(), [&](const DemoStep& old) { return old.id == step.id; });
            const double start = before.startTimes().at(std::size_t(source - before.steps.begin()));
            EXPECT_TRUE(near(stills.at(step.id), start + 0.6 * source->duration, scenepictures::thumbnailTolerance))
                << item.edit;
            const std::vector<QImage>& frames = strips.at(step.id);
            ASSERT_EQ(frames.size(), std::size_t(scenepictures::stripFrames(step.duration, 3))) << item.edit;
            for (std::size_t frame = 0; frame < frames.size(); ++frame)
                EXPECT_TRUE(near(frames[frame], start + (frame + 0.5) * source->duration / frames.size(),
                    scenepictures::stripTolerance))
                    << item.edit << ", frame " << frame;
        }
    }
}

TEST_F(ScenePicturesTest, AReadingOfAnotherTakeLetsGoOfThePicturesOfTheFirst)
{
    const QString other = dir_->file(QStringLiteral("other.mp4"));
    test::writeIndexedMovie(other, 5 * fps, fps, {320, 240});
    const auto cache = this->cache();
    test::awaitResult(makeThumbnails(script(), take(path_), cache));
    test::awaitResult(makeThumbnails(script(), take(other), cache));
    const std::size_t read = cache->decoded();
    test::awaitResult(makeThumbnails(script(), take(path_), cache));
    EXPECT_EQ(cache->decoded() - read, 3u);
}

TEST_F(ScenePicturesTest, UnreadableTakesAndStoppedReadsGiveEmptyMaps)
{
    const Recording missing = take(dir_->file(QStringLiteral("missing.mp4")));
    EXPECT_TRUE(test::awaitResult(makeThumbnails(script(), missing, cache())).empty());
    EXPECT_TRUE(test::awaitResult(readStrips(script(), missing, cache(), {})).empty());
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_TRUE(test::awaitResult(readStrips(script(), take(path_), cache(), stopped.get_token())).empty());
}

} // namespace
