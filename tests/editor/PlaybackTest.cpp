// Playback on virtual time: the null sound output follows the test's clock, so the movie, the beds and the loop's
// 8 ms ticks all move only when the test advances time.

#include "ModelFixture.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/MoviePlayer.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/MediaFixtures.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

// Step of run() and the unit of the tolerances below: 2 * tick allows the playhead 16 ms.
constexpr double tick = 0.008;
// Compared as a whole through VoiceState::failed, so the curly apostrophe counts too.
const QString stalled = QStringLiteral("Couldn’t play audio. the sound output did not start.");

// The media files are made once for the suite and only read by the tests; the fixture and its
// model are new for each test, so no playhead, loop setting or player carries over.
class PlaybackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new test::TempDir;
        // An 8 s movie under a 10 s script.
        movie_ = dir_->file(QStringLiteral("take.mp4"));
        // 8 * 30 = 240 frames at 30 per second.
        test::writeIndexedMovie(movie_, 8 * 30, 30, {160, 120});
        song_ = dir_->file(QStringLiteral("song.wav"));
        writeAudioFile(song_, AudioFileKind::floatWav, test::tone(12, 220, 0.3f));
    }
    static void TearDownTestSuite() { delete dir_; }

    void SetUp() override
    {
        // Two steps of 5 s each: the scenes start at 0 and 5 s and the video ends at 10 s.
        DemoScript script;
        for (int i = 0; i < 2; ++i) {
            DemoStep step;
            step.duration = 5;
            script.steps.push_back(step);
        }
        seam(*model).setScript(script);
    }

    // Moves virtual time on by `seconds` in loop ticks, letting the work of other threads arrive in between.
    void run(double seconds)
    {
        // The sum of many 0.008 steps can end a hair below `seconds`; the 1e-9 margin keeps that
        // from adding a tick. Other times round up to whole ticks: run(0.2) makes 25 passes,
        // run(2.9) makes 363 and so moves 2.904 s.
        for (double done = 0; done < seconds - 1e-9; done += tick) {
            fixture.clock.advance(tick);
            QCoreApplication::processEvents();
        }
    }

    // Review mode with the movie's player in place.
    void review()
    {
        Recording take;
        take.rawURL = QUrl::fromLocalFile(movie_);
        // The take claims the script's 10 s although its file holds 8 s, so the two ends can be
        // told apart.
        take.duration = 10;
        take.viewport = {160, 120};
        seam(*model).setRecording(take);
        model->setMode(EditorMode::review);
        model->setUpPlayback(take, false);
        // The player arrives asynchronously. Virtual time stands still during this wait, so
        // playback begins from a known moment.
        ASSERT_TRUE(test::eventually([&] { return model->player() != nullptr; }));
    }

    void addMusic(double volume, bool duck = false)
    {
        MusicTrack track = MusicTrack::importFile(song_);
        track.info.volume = volume;
        track.info.duck = duck;
        seam(*model).setMusicTrack(track);
    }

    // Plays until the audio preview is rendered and sound and picture have started.
    void playWithAudio()
    {
        model->play();
        // Each check also moves time on by one tick, because nothing else drives the clock while
        // the preview is rendered. How many checks it takes varies, so callers can't count on an
        // exact playhead afterwards. It needs a music track: without one there is no music player
        // to wait for.
        ASSERT_TRUE(test::eventually([&] {
            run(tick);
            return model->musicPlayer() && model->musicPlayer()->isPlaying();
        })) << model->voiceState().message.toStdString() << " playing " << model->isPlaying() << " preparing "
            << model->preparingAudio() << " preview " << model->previewAudio().has_value() << " player "
            << (model->musicPlayer() != nullptr) << " playhead " << model->playhead();
    }

    // A pointer, so that the directory lives from the suite's set-up to its tear-down and not as
    // long as the program.
    static inline test::TempDir* dir_ = nullptr;
    static inline QString movie_;
    static inline QString song_;
    test::ModelFixture fixture;
    // Must stay below `fixture`: members are initialised in this order, and this one reads the
    // fixture's model.
    VudovaModel* model = fixture.model.get();
};

TEST_F(PlaybackTest, SeekClampsToTheVideoAndWaitsOutARun)
{
    struct Case {
        double time;
        double playhead;
    };
    // The order matters: NAN is ignored rather than clamped, so its expected 4.25 is what the case
    // before left.
    for (const Case& item : {Case{-3, 0}, Case{99, 10}, Case{4.25, 4.25}, Case{NAN, 4.25}}) {
        model->seek(item.time);
        EXPECT_EQ(model->playhead(), item.playhead) << item.time;
    }
    // 2 lies inside the video, so only the running state can keep the playhead at 4.25.
    model->setRunState(RunState::running());
    model->seek(2);
    EXPECT_EQ(model->playhead(), 4.25);
    model->setRunState(RunState::idle());
    // An empty script still counts as 0.1 s long, and the seek to 5 is clamped to that.
    seam(*model).setScript(DemoScript{});
    model->seek(5);
    EXPECT_DOUBLE_EQ(model->playhead(), 0.1);
}

TEST_F(PlaybackTest, SceneStepsLandOnTheNeighbouringStartsAndPauseFirst)
{
    // Scenes start at 0, 5 and 7 s; the video ends at 10 s.
    DemoScript script = model->script();
    script.steps[1].duration = 2;
    DemoStep third;
    third.duration = 3;
    script.steps.push_back(third);
    seam(*model).setScript(script);
    // A start close to the playhead counts as the place where it already stands. Going back from
    // 7.03 therefore skips 7 and lands on 5, and going on from 4.97 skips 5 and lands on 7.
    // Without this margin a second press would hardly leave a scene. Past the outermost starts the
    // targets are 0 and the video's end.
    struct Case {
        const char* name;
        double playhead;
        bool next;
        double target;
    } const cases[] = {
        {"previous at 0", 0, false, 0},
        {"previous just after the third start", 7.03, false, 5},
        {"previous in the middle of the third", 8.5, false, 7},
        {"previous inside the first", 2, false, 0},
        {"next in the last scene", 8, true, 10},
        {"next just before the second start", 4.97, true, 7},
        {"next just before the last start", 6.97, true, 10},
        {"next at 0", 0, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->seek(c.playhead);
        c.next ? model->nextScene() : model->previousScene();
        EXPECT_DOUBLE_EQ(model->playhead(), c.target);
    }

    model->seek(3);
    model->play();
    ASSERT_TRUE(model->isPlaying());
    // From 3 the next start is 5. No time passes between the calls, so the playhead must be
    // exactly there.
    model->nextScene();
    EXPECT_FALSE(model->isPlaying());
    EXPECT_DOUBLE_EQ(model->playhead(), 5);

    // With no starts to go to, the two commands use the ends of the 0.1 s that an empty script
    // lasts.
    seam(*model).setScript(DemoScript{});
    model->nextScene();
    EXPECT_DOUBLE_EQ(model->playhead(), 0.1) << "without scenes the end";
    model->previousScene();
    EXPECT_DOUBLE_EQ(model->playhead(), 0);
}

TEST_F(PlaybackTest, PlayStartsOverOnlyAtTheVeryEnd)
{
    // The end begins somewhere between 60 and 40 ms before 10 s: at 9.94 playback goes on from
    // there, at 9.96 it starts over from 0.
    for (const auto& [from, start] : {std::pair{9.96, 0.0}, {9.94, 9.94}}) {
        model->seek(from);
        model->play();
        EXPECT_TRUE(model->isPlaying());
        EXPECT_EQ(model->playhead(), start) << from;
        // Needed before the next round, since a play while already playing is refused.
        model->pause();
    }
}

TEST_F(PlaybackTest, RefusedPlaysOnlyClearTheFraming)
{
    test::ChangeLog log(*model);
    // Already stopped, so this must not send a single notice of any property.
    model->pause();
    EXPECT_EQ(log.total(), 0u);

    const QUuid region = QUuid::createUuid();
    model->play();
    model->setFramingRegionID(region);
    // Refused because playback is already on. It still clears the region and leaves playback
    // running.
    model->play();
    EXPECT_EQ(model->framingRegionID(), std::nullopt);
    EXPECT_TRUE(model->isPlaying());
    model->pause();
    EXPECT_FALSE(model->isPlaying());

    // This time the run is what refuses the play; the region is cleared all the same.
    model->setRunState(RunState::running());
    model->setFramingRegionID(region);
    model->play();
    EXPECT_EQ(model->framingRegionID(), std::nullopt);
    EXPECT_FALSE(model->isPlaying());
}

TEST_F(PlaybackTest, LiveModeFollowsTheHostClockToTheEnd)
{
    model->seek(2);
    model->play();
    run(1);
    EXPECT_NEAR(model->playhead(), 3, 2 * tick);
    // The position comes from the start values, so a seek is overwritten at the next tick.
    model->seek(8);
    run(tick);
    EXPECT_NEAR(model->playhead(), 3, 3 * tick);
    // Playback began at 2 and has had 1 s and a tick, so 7.1 s more would reach about 10.1. The
    // playhead is set to the end itself, hence the exact comparison.
    run(7.1);
    EXPECT_EQ(model->playhead(), 10);
    EXPECT_FALSE(model->isPlaying());
}

TEST_F(PlaybackTest, LoopsStartOverWithoutStopping)
{
    model->setLoops(true);
    test::ChangeLog log(*model);
    model->seek(9);
    model->play();
    // 9 + 1.5 passes the end at 10 by 0.5, which is where the new round stands. The one isPlaying
    // notice is that of play(); a stop and restart at the end would add two.
    run(1.5);
    EXPECT_TRUE(model->isPlaying());
    EXPECT_EQ(log.count(EditorProperty::isPlaying), 1);
    EXPECT_NEAR(model->playhead(), 0.5, 3 * tick);
    model->pause();
}

TEST_F(PlaybackTest, ReviewFollowsTheMovieAndEndsAtTheShorterOne)
{
    review();
    model->play();
    run(2);
    EXPECT_NEAR(model->playhead(), 2, 2 * tick);
    // Compared with each other and not only with the clock: in review the playhead is taken from
    // the movie, so they may differ by one tick at most.
    EXPECT_NEAR(model->player()->currentTime(), model->playhead(), tick);
    // The movie ends at 8 s; the playhead goes to the script's end.
    run(6.1);
    EXPECT_EQ(model->playhead(), 10);
    EXPECT_FALSE(model->isPlaying());
    // A seek moves the movie with the playhead.
    model->seek(3.5);
    EXPECT_EQ(model->player()->currentTime(), 3.5);
}

TEST_F(PlaybackTest, AStandingOutputStopsPlaybackWithTheSentence)
{
    review();
    // With the output standing the movie gets no further, so the playhead must still be at 1 when
    // playback gives up.
    fixture.output->setStanding(true);
    model->seek(1);
    model->play();
    // The wait for the output ends between 2.9 and 3.1 s: the first run stays within it, the
    // second goes beyond.
    run(2.9);
    EXPECT_TRUE(model->isPlaying());
    run(0.2);
    EXPECT_FALSE(model->isPlaying());
    EXPECT_EQ(model->voiceState(), VoiceState::failed(stalled));
    EXPECT_EQ(model->playhead(), 1);

    // While a voice-over is being made, playback only stops.
    model->setVoiceState(VoiceState::idle());
    model->play();
    model->setVoiceState(VoiceState::generating(QUuid::createUuid(), 0, 2));
    run(3.1);
    EXPECT_FALSE(model->isPlaying());
    // The stop must not write its sentence over the progress of the voice-over.
    EXPECT_EQ(model->voiceState().kind, VoiceState::Kind::generating);
}

TEST_F(PlaybackTest, DriftedBedsAreMovedBackBeyondNinetyMilliseconds)
{
    review();
    addMusic(0.5);
    playWithAudio();
    run(0.4);
    // Good only until the pause below, after which the model has no music player.
    AudioPlayer& music = *model->musicPlayer();
    // The offsets lie on both sides of the 90 ms limit: 100 ms is brought back to 0, 80 ms is left
    // as it is.
    for (const auto& [offset, kept] : {std::pair{0.1, false}, {0.08, true}}) {
        music.setCurrentTime(model->player()->currentTime() + offset);
        // 50 ticks, enough for a correction to come if one is due.
        run(0.4);
        const double drift = music.currentTime() - model->player()->currentTime();
        // The 10 ms tolerance is far smaller than either offset, so a kept drift can't pass for a
        // corrected one.
        EXPECT_NEAR(drift, kept ? offset : 0, 0.01) << offset;
    }
    model->pause();
    EXPECT_EQ(model->musicPlayer(), nullptr);
}

TEST_F(PlaybackTest, ThePreviewIsRenderedOncePerSound)
{
    // No sound at all: no preview and no players.
    model->play();
    run(tick);
    EXPECT_FALSE(model->previewAudio());
    EXPECT_EQ(model->voicePlayer(), nullptr);
    model->pause();

    addMusic(0.4);
    playWithAudio();
    ASSERT_TRUE(model->previewAudio());
    // The file's URL stands for the rendering: as long as it is the same, nothing was rendered
    // again.
    const std::optional<QString> rendered = model->previewAudio()->scoreURL;
    ASSERT_TRUE(rendered);
    EXPECT_FALSE(model->previewAudio()->speechURL);
    // An isolated session plays the beds silently.
    EXPECT_EQ(model->musicPlayer()->volume(), 0);
    model->pause();

    // The level and the switch reach the player without a new rendering.
    qputenv("KESTRAVA_ISOLATED", "0");
    struct Case {
        double volume;
        bool enabled;
        float heard;
    };
    // The first case repeats the rendered level, now audible. The last one is switched off, yet it
    // keeps its player and preview and merely plays at volume 0.
    for (const Case& item : {Case{0.4, true, 0.4f}, Case{0.7, true, 0.7f}, Case{0.7, false, 0}}) {
        MusicTrack track = *model->music();
        track.info.volume = item.volume;
        track.info.enabled = item.enabled;
        seam(*model).setMusicTrack(track);
        model->seek(0);
        playWithAudio();
        EXPECT_EQ(model->previewAudio()->scoreURL, rendered);
        EXPECT_FLOAT_EQ(model->musicPlayer()->volume(), item.heard);
        model->pause();
    }
    qputenv("KESTRAVA_ISOLATED", "1");

    // Ducking changes the sound, so it renders again.
    MusicTrack ducked = *model->music();
    ducked.info.duck = true;
    seam(*model).setMusicTrack(ducked);
    playWithAudio();
    EXPECT_NE(model->previewAudio()->scoreURL, rendered);
    model->pause();
}

TEST_F(PlaybackTest, SetUpMakesThePicturesOfTheTake)
{
    review();
    Recording take = *model->recording();
    model->setUpPlayback(take, true);
    // One still and one strip for each of the two steps, both made asynchronously.
    ASSERT_TRUE(test::eventually([&] { return model->thumbnails().size() == 2 && model->strips().size() == 2; }));
    const Thumbnails pictures = model->thumbnails();

    // Without refresh the stills stay; strips are read again only when their count no longer matches.
    DemoScript script = model->script();
    // Three steps against two strips is the mismatch that makes the strips be read again.
    script.steps.push_back(DemoStep{});
    seam(*model).setScript(script);
    model->setUpPlayback(take, false);
    ASSERT_TRUE(test::eventually([&] { return model->strips().size() == 3; }));
    // Copies of a picture share their cache key and a newly made one gets its own, so equal keys
    // show that the still was kept.
    EXPECT_EQ(model->thumbnails().begin()->second.cacheKey(), pictures.begin()->second.cacheKey());

    // The current take, when its movie cannot be opened, reports it and leaves the player in place.
    const std::shared_ptr<MoviePlayer> before = model->player();
    Recording missing = take;
    missing.rawURL = QUrl::fromLocalFile(dir_->file(QStringLiteral("missing.mp4")));
    seam(*model).setRecording(missing);
    model->setUpPlayback(missing, true);
    ASSERT_TRUE(test::eventually([&] { return model->runState().kind == RunState::Kind::failed; }));
    EXPECT_FALSE(model->runState().message.isEmpty());
    EXPECT_EQ(model->player(), before);
}

} // namespace
