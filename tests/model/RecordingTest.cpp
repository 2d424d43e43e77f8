#include "model/Recording.h"

#include "MediaFixtures.h"
#include "model/ExportError.h"
#include "model/MovingRegions.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/FrameReader.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrava {
namespace {

DemoScript scriptOf(std::initializer_list<double> durations)
{
    DemoScript script;
    for (const double duration : durations)
        script.steps.push_back(test::stepOf(StepAction::Wait{duration}, duration));
    return script;
}

InteractionEvent event(double time, double x, bool clicked = false)
{
    return {time, QPointF(x, x), clicked, clicked ? std::optional<QRectF>(QRectF(0, 0, 10, 10)) : std::nullopt};
}

class RecordingAssetTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<test::TempDir>();
        movie = folder->file("take.mp4");
        test::writeIndexedMovie(movie, 150, 30); // 5 s
    }
    static void TearDownTestSuite() { folder.reset(); }

    static Recording recording(std::vector<SourceRange> slices, double duration)
    {
        Recording take;
        take.rawURL = QUrl::fromLocalFile(movie);
        take.duration = duration;
        take.slices = std::move(slices);
        return take;
    }

    static std::optional<ExportError> failure(const Recording& take)
    {
        try {
            take.pictureAsset();
        } catch (const ExportError& error) {
            return error;
        }
        return std::nullopt;
    }

    static inline std::unique_ptr<test::TempDir> folder;
    static inline QString movie;
};

TEST_F(RecordingAssetTest, PlainTakePlaysItsMovie)
{
    const MediaAsset asset = QCoro::waitFor(recording({}, 5).asset());
    ASSERT_TRUE(std::holds_alternative<MediaFile>(asset));
    EXPECT_EQ(std::get<MediaFile>(asset).path, movie);
}

TEST_F(RecordingAssetTest, SlicesBecomeRetimedSegments)
{
    // Four seconds of source played in two, then one second at normal speed.
    const MediaAsset asset = recording({{0.5, 4, 2, {}}, {0, 1, 1, {}}}, 3).pictureAsset();
    ASSERT_TRUE(std::holds_alternative<MediaComposition>(asset));
    const MediaComposition& composition = std::get<MediaComposition>(asset);
    ASSERT_EQ(composition.video.segments.size(), 2u);
    EXPECT_EQ(composition.video.segments[0].source, (MediaTimeRange{{300, 600}, {2400, 600}}));
    EXPECT_EQ(composition.video.segments[0].destination, (MediaTimeRange{{0, 600}, {1200, 600}}));
    EXPECT_EQ(composition.video.segments[1].destination, (MediaTimeRange{{1200, 600}, {600, 600}}));
    EXPECT_DOUBLE_EQ(composition.duration(), 3);

    FrameReader reader(asset);
    EXPECT_EQ(test::pictureIndex(*reader.frame(0)), 15);
    EXPECT_EQ(test::pictureIndex(*reader.frame(1.0)), 75);
    EXPECT_EQ(test::pictureIndex(*reader.frame(2.5)), 15);
}

TEST_F(RecordingAssetTest, RunningSumKeepsRoundingFromAccumulating)
{
    std::vector<SourceRange> slices(3, SourceRange{0, 1.0 / 3, 1.0 / 3, {}});
    const auto composition = std::get<MediaComposition>(recording(slices, 1).pictureAsset());
    ASSERT_EQ(composition.video.segments.size(), 3u);
    EXPECT_EQ(composition.video.segments.back().destination.end(), (MediaTime{600, 600}));
}

TEST_F(RecordingAssetTest, ScenesPastTheSourceEnd)
{
    const auto clipped = std::get<MediaComposition>(recording({{4, 1.005, 1, {}}}, 1).pictureAsset());
    EXPECT_EQ(clipped.video.segments[0].source, (MediaTimeRange{{2400, 600}, {600, 600}}));
    EXPECT_EQ(clipped.video.segments[0].destination.duration, (MediaTime{600, 600}));

    const auto past = failure(recording({{4, 1.02, 1, {}}}, 1));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->kind(), ExportError::Case::encoder);
    EXPECT_EQ(past->sentence(), "The encoder stopped: A scene points past the end of the source recording.");

    // Without slices but with a microphone the whole take is one range, invalid beyond an hour.
    Recording long_ = recording({}, 3600.5);
    long_.microphone = MicrophoneTake{};
    EXPECT_EQ(failure(long_)->kind(), ExportError::Case::encoder);
    long_.duration = 4;
    EXPECT_TRUE(std::holds_alternative<MediaComposition>(long_.pictureAsset()));
}

TEST_F(RecordingAssetTest, SoundOnlySourceHasNoVideoTrack)
{
    const QString sound = folder->file("sound.wav");
    writeAudioFile(sound, AudioFileKind::floatWav, test::tone(1, 440));
    Recording take = recording({{0, 1, 1, {}}}, 1);
    take.rawURL = QUrl::fromLocalFile(sound);
    const auto error = failure(take);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->sentence(), "The recording has no video. Run the agent again.");
}

TEST(RecordingTest, SceneRangeAndSameMedia)
{
    const DemoScript script = scriptOf({1, 2, 3, 4, 5});
    Recording take;
    take.slices = {{0, 1, 1, {}}, {9, 2, 2, {}}};
    EXPECT_EQ(take.sceneRange(1, script), (SourceRange{9, 2, 2, {}}));
    EXPECT_EQ(take.sceneRange(3, script), (SourceRange{6, 4, 4, {}}));
    EXPECT_FALSE(take.sceneRange(5, script));
    EXPECT_FALSE(take.sceneRange(-1, script));

    Recording other = take;
    other.events = {event(1, 1)};
    other.viewport = {800, 600};
    EXPECT_TRUE(take.usesMedia(other));
    other.microphone = MicrophoneTake{};
    EXPECT_FALSE(take.usesMedia(other));
    take.microphone = MicrophoneTake{};
    take.microphone->words = {{"ignored", 0, 1}};
    EXPECT_TRUE(take.usesMedia(other));
    other.microphone->offset = 1;
    EXPECT_FALSE(take.usesMedia(other));
}

TEST(RecutTest, SwapMovesSlicesAndSamples)
{
    const DemoScript old = scriptOf({2, 3});
    Recording take;
    take.duration = 5;
    take.events = {event(0, 1), event(1, 2, true), event(2, 3), event(3.5, 4)};
    DemoScript swapped = old;
    std::swap(swapped.steps[0], swapped.steps[1]);
    const auto cut = take.recut(old, swapped, {});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->slices, (std::vector<SourceRange>{{2, 3, 3, {}}, {0, 2, 2, {}}}));
    EXPECT_DOUBLE_EQ(cut->duration, 5);
    const std::vector<InteractionEvent> expected{event(0, 3), event(1.5, 4), event(3, 1), event(4, 2, true)};
    EXPECT_EQ(cut->events, expected);
}

TEST(RecutTest, RetimingDuplicatesAndContinuity)
{
    const DemoScript old = scriptOf({2, 2});
    Recording take;
    take.slices = {{0, 2, 2, {}}, {5, 2, 2, {}}};
    take.events = {event(0.5, 1), event(2.5, 2)};
    take.microphone = MicrophoneTake{};
    take.microphone->corrections[old.steps[1].id] = "second";

    // The second scene slowed to 4 s and duplicated in front of the first.
    DemoScript edited = old;
    edited.steps[1].duration = 4;
    DemoStep copy = edited.steps[1];
    copy.id = QUuid::createUuid();
    edited.steps.insert(edited.steps.begin(), copy);
    const auto cut = take.recut(old, edited, {{copy.id, old.steps[1].id}});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->slices, (std::vector<SourceRange>{{5, 2, 4, {}}, {0, 2, 2, {}}, {5, 2, 4, {}}}));
    EXPECT_DOUBLE_EQ(cut->duration, 10);
    // Scene 2 had no sample at its old start 2.0: the pointer position before it opens each copy.
    const std::vector<InteractionEvent> expected{event(0, 1), event(1, 2), event(4.5, 1), event(6, 1), event(7, 2)};
    EXPECT_EQ(cut->events, expected);
    const std::map<QUuid, QString> corrections{{copy.id, "second"}, {old.steps[1].id, "second"}};
    EXPECT_EQ(cut->microphone->corrections, corrections);
}

TEST(RecutTest, Refusals)
{
    const DemoScript old = scriptOf({2, 3});
    Recording take;
    EXPECT_FALSE(take.recut(old, DemoScript{}, {}));
    DemoScript stranger = old;
    stranger.steps[0].id = QUuid::createUuid();
    EXPECT_FALSE(take.recut(old, stranger, {}));
    take.slices = {{0, 2, 2, {}}};
    EXPECT_FALSE(take.recut(old, old, {}));
    take.slices.clear();
    DemoScript zero = old;
    zero.steps[1].duration = 0;
    EXPECT_FALSE(take.recut(old, zero, {}));
    DemoScript tooLong = old;
    tooLong.steps[1].duration = 3600.5;
    EXPECT_FALSE(take.recut(old, tooLong, {}));
}

TEST(MovingRegionsTest, RegionsFollowTheirScenes)
{
    DemoScript old = scriptOf({2, 3});
    old.steps[1].action = StepAction::Zoom{1.5, std::nullopt};
    ZoomRegion first{QUuid::createUuid(), old.steps[0].id, 0.5, 1.5, std::nullopt, {0.2, 0.3}, true};
    ZoomRegion second{QUuid::createUuid(), old.steps[1].id, 2.5, 4.5, 1.5, {0.5, 0.5}, std::nullopt};

    DemoScript edited = old;
    std::swap(edited.steps[0], edited.steps[1]);
    edited.steps[0].action = StepAction::Zoom{2.0, std::nullopt};
    DemoStep copy = edited.steps[1];
    copy.id = QUuid::createUuid();
    edited.steps.push_back(copy);
    const std::vector<ZoomRegion> moved = movingRegions(edited, {first, second}, old, {{copy.id, old.steps[0].id}});
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0].id, second.id);
    EXPECT_EQ(moved[0].scale, 2.0);
    EXPECT_DOUBLE_EQ(moved[0].start, 0.5);
    EXPECT_DOUBLE_EQ(moved[0].end, 2.5);
    EXPECT_EQ(moved[1].id, first.id);
    EXPECT_DOUBLE_EQ(moved[1].start, 3.5);
    EXPECT_EQ(moved[1].manualFocus, true);
    EXPECT_NE(moved[2].id, first.id);
    EXPECT_EQ(moved[2].stepID, copy.id);
    EXPECT_DOUBLE_EQ(moved[2].start, 5.5);
    EXPECT_EQ(moved[2].focus, QPointF(0.2, 0.3));

    // A region beyond the new end is pulled back to 0.1 s before it; unknown steps get none.
    ZoomRegion late{QUuid::createUuid(), old.steps[1].id, 10, 12, std::nullopt, {0.5, 0.5}, std::nullopt};
    DemoScript shorter = scriptOf({1});
    shorter.steps[0].id = old.steps[1].id;
    const auto pulled = movingRegions(shorter, {late}, old, {});
    ASSERT_EQ(pulled.size(), 1u);
    EXPECT_DOUBLE_EQ(pulled[0].start, 0.9);
    EXPECT_DOUBLE_EQ(pulled[0].end, 1.0);
    EXPECT_TRUE(movingRegions(scriptOf({2}), {first, second}, old, {}).empty());
}

} // namespace
} // namespace kestrava
