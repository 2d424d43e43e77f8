// The movie player on the audio engine's clock, with a null output moved by virtual time. The fixture movie's
// pictures encode their own index, so every presented picture says which frame it is.

#include "platform/audio/MoviePlayer.h"

#include "base/Clock.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/media/MediaFixtures.h"
#include "platform/media/MovieFrames.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

constexpr int fps = 30;
constexpr int frameCount = 150; // 5 s, a key frame every 2 s

int indexAt(double seconds)
{
    // A sample-exact clock may stand a fraction of a sample before a picture's time, which still shows it.
    return static_cast<int>(std::floor(seconds * fps + 0.005));
}

class MoviePlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new test::TempDir;
        path_ = dir_->file(QStringLiteral("indexed.mp4"));
        test::writeIndexedMovie(path_, frameCount, fps, {160, 120});
    }
    static void TearDownTestSuite() { delete dir_; }

    void SetUp() override
    {
        auto output = std::make_unique<NullAudioOutput>(clock_);
        output_ = output.get();
        engine_ = std::make_shared<AudioEngine>(std::move(output));
    }

    // Index of the picture shown, once the player shows `index`; -1 when it never does.
    static int shownOnceAt(MoviePlayer& player, int index)
    {
        int shown = -1;
        test::eventually([&] {
            if (const auto picture = player.currentFrame())
                shown = test::pictureIndex(*picture);
            return shown == index;
        });
        return shown;
    }

    static bool seekAndWait(MoviePlayer& player, double seconds)
    {
        std::optional<bool> finished;
        player.seek(seconds, [&](bool done) { finished = done; });
        return test::eventually([&] { return finished.has_value(); }) && *finished;
    }

    static inline test::TempDir* dir_ = nullptr;
    static inline QString path_;
    VirtualClock clock_{100};
    NullAudioOutput* output_ = nullptr;
    std::shared_ptr<AudioEngine> engine_;
};

} // namespace

TEST_F(MoviePlayerTest, SeeksToTheExactFrame)
{
    MoviePlayer player(engine_, MediaFile{path_}, {}, {});
    EXPECT_EQ(player.duration(), 5.0);
    // Times on, just after and just before frame boundaries, across key frames, forwards and back.
    for (const double seconds : {0.0, 1.0 / fps, 0.5, 1.99, 2.0, 4.97, 3.0 + 0.5 / fps, 0.1, 5.0}) {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(seekAndWait(player, seconds));
        EXPECT_EQ(player.currentTime(), seconds);
        const auto picture = player.currentFrame();
        ASSERT_TRUE(picture);
        EXPECT_EQ(test::pictureIndex(*picture), std::min(indexAt(seconds), frameCount - 1));
        EXPECT_EQ(picture->format(), QImage::Format_ARGB32_Premultiplied);
    }
}

TEST_F(MoviePlayerTest, SeeksInsideACompositionOfReorderedPieces)
{
    // The second second of the movie plays first, then the first second at half speed.
    auto range = [](double start, double length) {
        return MediaTimeRange{MediaTime::fromSeconds(start, 600), MediaTime::fromSeconds(length, 600)};
    };
    MediaComposition composition;
    composition.video = {path_, {{range(1, 1), range(0, 1)}, {range(0, 1), range(1, 2)}}};
    MoviePlayer player(engine_, composition, {80, 60}, {});
    EXPECT_EQ(player.duration(), 3.0);
    struct Case {
        double seconds;
        int index;
    };
    for (const Case& item : {Case{0.5, 45}, Case{0.0, 30}, Case{1.0, 0}, Case{2.0, 15}, Case{2.99, 29}}) {
        SCOPED_TRACE(item.seconds);
        ASSERT_TRUE(seekAndWait(player, item.seconds));
        const auto picture = player.currentFrame();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), QSize(80, 60));
        EXPECT_EQ(test::pictureIndex(*picture), item.index);
    }
}

TEST_F(MoviePlayerTest, PresentedFramesFollowTheAudioClock)
{
    MoviePlayer player(engine_, MediaFile{path_}, {}, {});
    ASSERT_TRUE(seekAndWait(player, 1.0));
    player.setRate(1, 1.0, engine_->deviceCurrentTime() + 0.045);
    // Before the scheduled start the movie stands at its start time.
    clock_.advance(0.03);
    EXPECT_EQ(player.currentTime(), 1.0);
    clock_.advance(0.015);
    for (int step = 1; step <= 20; ++step) {
        clock_.advance(0.1);
        const double time = player.currentTime();
        EXPECT_NEAR(time, 1.0 + 0.1 * step, 1e-4);
        EXPECT_EQ(shownOnceAt(player, indexAt(time)), indexAt(time));
    }

    // The clock jumps: the picture of the new time shows; a long jump seeks.
    output_->jump(0.15);
    EXPECT_EQ(shownOnceAt(player, indexAt(player.currentTime())), indexAt(3.15));
    output_->jump(1.5);
    EXPECT_EQ(shownOnceAt(player, indexAt(player.currentTime())), indexAt(4.65));

    // An output that stands still holds the movie.
    output_->setStanding(true);
    clock_.advance(3);
    EXPECT_NEAR(player.currentTime(), 4.65, 1e-4);
    output_->setStanding(false);

    // The movie pauses at its end.
    clock_.advance(1);
    EXPECT_EQ(player.currentTime(), 5.0);
    EXPECT_EQ(player.rate(), 0);
    EXPECT_EQ(player.status(), MoviePlayer::Status::readyToPlay);
}

TEST_F(MoviePlayerTest, ANewerSeekSupersedesAnOlderOne)
{
    MoviePlayer player(engine_, MediaFile{path_}, {}, {});
    std::optional<bool> first;
    std::optional<bool> second;
    player.seek(4.0, [&](bool done) { first = done; });
    player.seek(0.5, [&](bool done) { second = done; });
    // The first seek may land before the second is asked for; the second always lands and wins.
    ASSERT_TRUE(test::eventually([&] { return first && second; }));
    EXPECT_TRUE(*second);
    EXPECT_EQ(shownOnceAt(player, 15), 15);
}

// Until a seek lands the player may show a picture the decoder reached on its way, but never one farther from the
// seek's time than the picture it showed: a step of one frame never flashes back to the key picture.
TEST_F(MoviePlayerTest, ASeekShowsNothingFartherThanThePictureItLeaves)
{
    MoviePlayer player(engine_, MediaFile{path_}, {}, {});
    ASSERT_TRUE(seekAndWait(player, 2.9));
    ASSERT_EQ(shownOnceAt(player, 87), 87);
    int left = 87;
    for (const int to : {88, 87, 15, 140}) {
        SCOPED_TRACE(to);
        std::optional<bool> finished;
        player.seek((to + 0.5) / fps, [&](bool done) { finished = done; });
        test::eventually([&] {
            if (const auto picture = player.currentFrame()) {
                const int index = test::pictureIndex(*picture);
                EXPECT_LE(std::abs(index - to), std::abs(left - to)) << index << " after " << left;
            }
            return finished.has_value();
        });
        ASSERT_TRUE(finished.value_or(false));
        ASSERT_EQ(shownOnceAt(player, to), to);
        left = to;
    }
}

TEST_F(MoviePlayerTest, UnreadableMovieIsAnError)
{
    const QString path = dir_->file(QStringLiteral("broken.mp4"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a movie");
    file.close();
    EXPECT_ANY_THROW(MoviePlayer(engine_, MediaFile{path}, {}, {}));
}

TEST_F(MoviePlayerTest, SoundsStartTogetherOnTheDeviceClockAndKeepTheirPlace)
{
    AudioPlayer voice(engine_, test::tone(4, 440));
    AudioPlayer music(engine_, test::tone(2, 220));
    EXPECT_EQ(voice.duration(), 4.0);
    voice.setCurrentTime(1.0);
    const double start = voice.deviceCurrentTime() + 0.045;
    ASSERT_TRUE(voice.play(start));
    ASSERT_TRUE(music.play(start));
    clock_.advance(0.02);
    EXPECT_EQ(voice.currentTime(), 1.0);
    EXPECT_EQ(music.currentTime(), 0.0);
    clock_.advance(0.525);
    EXPECT_NEAR(voice.currentTime(), 1.5, 1e-4);
    EXPECT_NEAR(music.currentTime(), 0.5, 1e-4);
    voice.stop();
    clock_.advance(1);
    EXPECT_NEAR(voice.currentTime(), 1.5, 1e-4);
    EXPECT_FALSE(voice.isPlaying());
    // A sound ends by itself at its end.
    clock_.advance(1);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.currentTime(), 2.0);
    // Only the engine's format plays.
    EXPECT_ANY_THROW(AudioPlayer(engine_, test::tone(1, 440, 0.5f, 48000)));
}
