// Music workflows against the ElevenLabs fake and on real audio files that ffmpeg writes at test time.

#include "ModelFixture.h"
#include "fakes/AudioFixtures.h"
#include "fakes/ElevenLabsFake.h"
#include "platform/audio/AudioPlayer.h"
#include "support/AwaitResult.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// One sentence covers each refused import below, whether the file is too big, too long, has too
// many channels or isn't audio.
const QString fileSentence = QStringLiteral("Choose a playable mono or stereo file up to 10 minutes and 120 MB.");
const QString keySentence = QStringLiteral("Connect an ElevenLabs API key to generate music.");

// Swaps the key lookup for one that returns the given value. With nullopt the client acts as if no
// key were connected.
SpeechClient keyed(std::optional<QString> key)
{
    SpeechClient speech = SpeechClient::elevenLabs();
    speech.key = [key] { return key; };
    return speech;
}

// A model whose music goes to the fake, with a two-scene script of 4 s.
struct MusicFixture {
    // Declared before the model, so the fake service is running first and is destroyed last.
    ElevenLabsFake service;
    ModelFixture fixture;

    // Passing nullopt gives a model without a key; by default it holds the key that the fake
    // accepts.
    explicit MusicFixture(std::optional<QString> key = QString::fromLatin1(ElevenLabsFake::key))
        : fixture(true, keyed(std::move(key)), MusicClient::elevenLabs())
    {
        service.setMusic(mp3File(sineTone(4, 44100, 2), 44100), "audio/mpeg");
        DemoScript script;
        for (int i = 0; i < 2; ++i) {
            DemoStep step;
            step.duration = 2;
            // Two scenes of 2 s make the 4 s that the composing test expects to see in the
            // requested music length.
            script.steps.push_back(step);
        }
        seam(model()).setScript(script);
    }

    VudovaModel& model() { return *fixture; }

    // Runs until no music task runs.
    void settle()
    {
        // Returns at once when no task is running. A timeout is recorded as a failure, but it
        // leaves just this function and the test goes on.
        ASSERT_TRUE(eventually([&] { return !model().musicOperation(); }));
    }

    Json lastRequest() const
    {
        // With no request sent the result is a null value, on which at() throws, so a caller that
        // expected a request fails.
        const auto sent = service.requests("POST", "/v1/music");
        return sent.empty() ? Json() : Json::parse(sent.back().body);
    }
};

// Writes `seconds` of a 440 Hz tone with ffmpeg's own encoders.
QString encoded(const TempDir& dir, const QString& name, const QStringList& codec, double seconds = 2,
    int rate = 44100, int channels = 2)
{
    // The ending of the name lets ffmpeg choose the container, unless the codec arguments name one
    // with -f.
    const QString path = dir.file(name);
    QProcess ffmpeg;
    // The sine source is mono; -ac spreads it over the wanted number of channels, which is how the
    // three-channel file below is made.
    QStringList arguments{"-v", "error", "-y", "-f", "lavfi", "-i",
        QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(seconds), "-ac",
        QString::number(channels)};
    // ffmpeg applies options to the file that follows them, so the codec arguments have to come
    // before the output path.
    arguments << codec << path;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    // Needs ffmpeg on the search path. If it can't start, waitForFinished returns false and the
    // failure carries the file's name.
    EXPECT_TRUE(ffmpeg.waitForFinished(60000)) << name.toStdString();
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
}

// Lists the music files in the scratch folder. The folder may hold files from other tracks, so the
// caller compares two listings and doesn't expect an empty one.
QStringList scratchMusic()
{
    return QDir(Scratch::directory()).entryList({"music-*"}, QDir::Files);
}

// A track whose file is never read.
MusicTrack unread(const QString& title = QStringLiteral("Kept"))
{
    // Apart from the title the info keeps its defaults, among them the 0.26 volume that the level
    // test counts from.
    MusicTrack track{{}, {}, Scratch::Media(QStringLiteral("/elsewhere/%1.mp3").arg(title)), {}};
    track.info.title = title;
    return track;
}

void giveTemplate(VudovaModel& model, FilmTemplate film)
{
    // Replaces the whole film style, so settings other than the template go back to their
    // defaults.
    FilmStyle style;
    style.filmTemplate = film;
    model.editSettings([&](VudovaSettings& settings) { settings.film = style; });
}

} // namespace

TEST(Music, ComposingAsksForTheBriefAndTheVideosLengthThenReplacingKeepsTheMix)
{
    MusicFixture f;
    giveTemplate(f.model(), FilmTemplate::impact);
    // The brief has no goal of its own. The model fills it in from the template, which is why the
    // brief expected below differs from this one.
    f.model().setMusicBrief(MusicBrief{MusicMood::keys, {}, std::nullopt});
    f.model().composeMusic();
    // Checked before any event runs: composeMusic has to claim the operation and lock the script
    // before it returns, or a second start could slip in.
    EXPECT_EQ(f.model().musicOperation(), MusicOperation::composing);
    EXPECT_TRUE(f.model().scriptLocked());
    f.settle();

    const MusicBrief sent{MusicMood::keys, {}, templateGoal(FilmTemplate::impact)};
    const Json body = f.lastRequest();
    EXPECT_EQ(QString::fromStdString(body.at("prompt").get<std::string>()), *sent.prompt());
    // The length asked for follows from the script's 2 + 2 = 4 s, not from the audio that the fake
    // sends back.
    EXPECT_EQ(body.at("music_length_ms").get<std::int64_t>(), MusicBrief::length(4));
    ASSERT_TRUE(f.model().music());
    EXPECT_EQ(f.model().music()->info.brief, sent);
    EXPECT_EQ(f.model().musicBrief(), sent);
    // A first track starts with the default mix: volume 0.26 and lowered under speech.
    EXPECT_DOUBLE_EQ(f.model().music()->info.volume, 0.26);
    EXPECT_TRUE(f.model().music()->info.duck);
    EXPECT_FALSE(f.model().musicIssue());
    EXPECT_EQ(f.model().history().undoName(), QStringLiteral("Add Music"));

    f.model().setMusicLevel(0.7);
    // With true the switch turns ducking; with false it turns the music on or off. Both mix values
    // now differ from their defaults, so the next composition shows whether they carry over.
    f.model().toggleMusic(true);
    const QUrl first = f.model().music()->url;
    f.model().composeMusic();
    f.settle();
    // The fake sends the same audio again, so a different URL shows that each composition gets a
    // file of its own.
    EXPECT_NE(f.model().music()->url, first);
    EXPECT_DOUBLE_EQ(f.model().music()->info.volume, 0.7);
    EXPECT_FALSE(f.model().music()->info.duck);
    EXPECT_EQ(f.model().history().undoName(), QStringLiteral("Replace Music"));
    // With false this steps back, and the earlier track returns with its own file. That file
    // therefore has to outlive the replacement.
    f.model().performHistory(false);
    EXPECT_EQ(f.model().music()->url, first);
}

TEST(Music, FailuresLeaveTheTrackAndSayWhy)
{
    struct Case {
        const char* name;
        // The reply to use in place of the fixture's good one; rows without it fail before a reply
        // matters.
        std::optional<FakeResponse> answer;
        bool key;
        MusicBrief brief;
        QString sentence;
        // Whether a request may go out. A missing key and blank custom words are caught before
        // anything is sent, so those rows expect zero requests.
        bool sent;
    };
    const MusicBrief pulse{MusicMood::pulse, {}, std::nullopt};
    const std::vector<Case> cases{
        {"no credit", ElevenLabsFake::error(402, "payment_required", "Pay up"), true, pulse,
            QStringLiteral("Check your ElevenLabs credit balance or import an audio file."), true},
        {"refused prompt", ElevenLabsFake::error(400, "bad_prompt", "Artist names are not allowed."), true, pulse,
            QStringLiteral("Describe a sound without artist names, lyrics or song titles."), true},
        {"no key", std::nullopt, false, pulse, keySentence, false},
        {"blank custom words", std::nullopt, true, MusicBrief{MusicMood::custom, QStringLiteral("  "), std::nullopt},
            QStringLiteral("Describe the sound you want or choose a style."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicFixture f(c.key ? std::optional(QString::fromLatin1(ElevenLabsFake::key)) : std::nullopt);
        const MusicTrack kept = unread();
        // Placed through the seam, which records no undo step. The later check that nothing can be
        // undone therefore speaks for the failed composition alone.
        seam(f.model()).setMusicTrack(kept);
        if (c.answer)
            f.service.server().on("POST", "/v1/music", *c.answer);
        f.model().setMusicBrief(c.brief);
        f.model().composeMusic();
        f.settle();
        EXPECT_EQ(f.model().musicIssue(), c.sentence);
        EXPECT_EQ(f.model().music(), kept);
        EXPECT_FALSE(f.model().history().canUndo());
        EXPECT_EQ(f.service.requests("POST", "/v1/music").size(), c.sent ? 1u : 0u);
        // The issue stays until it is dismissed; the end of the task doesn't clear it.
        f.model().dismissMusicIssue();
        EXPECT_FALSE(f.model().musicIssue());
    }
}

TEST(Music, ASecondStartWhileOneRunsIsDropped)
{
    MusicFixture f;
    TempDir dir;
    const QString file = encoded(dir, "Theme.mp3", {"-c:a", "libmp3lame"});
    // The first call takes the single music slot. The three starts after it come before the event
    // loop runs, so they meet a task that is still in progress.
    f.model().composeMusic();
    f.model().composeMusic();
    f.model().importMusic(QUrl::fromLocalFile(file));
    int called = 0;
    f.model().startMusicTask(MusicOperation::importing, true, [&](std::stop_token) -> QCoro::Task<MusicTrack> {
        // Counts runs of the task body, to show that a dropped start doesn't run it later either.
        ++called;
        co_return unread(QStringLiteral("Second"));
    });
    EXPECT_EQ(f.model().musicOperation(), MusicOperation::composing);
    f.settle();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(f.service.requests("POST", "/v1/music").size(), 1u);
    ASSERT_TRUE(f.model().music());
    EXPECT_EQ(f.model().music()->info.fileExtension, QStringLiteral("mp3"));
    // The file passed to importMusic is an MP3 too, so the extension can't tell the two apart. An
    // imported track has no brief, so a brief proves that the composed one won.
    EXPECT_TRUE(f.model().music()->info.brief);
}

TEST(Music, ScoringAVideoWaitsForTheTrackAndRecordsNoStep)
{
    MusicFixture f;
    giveTemplate(f.model(), FilmTemplate::orbit);
    awaitResult(f.model().scoreVideo(MusicBrief{MusicMood::custom, QStringLiteral("Warm strings"), FilmGoal::hype}, {}));
    ASSERT_TRUE(f.model().music());
    EXPECT_FALSE(f.model().musicOperation());
    // composeMusic records "Add Music" for the same change; scoring a video changes the track
    // without a step.
    EXPECT_FALSE(f.model().history().canUndo());
    // A custom mood sends no goal, even with a template in force.
    EXPECT_EQ(f.model().music()->info.brief, (MusicBrief{MusicMood::custom, QStringLiteral("Warm strings"), {}}));
    const MusicBrief custom{MusicMood::custom, QStringLiteral("Warm strings"), {}};
    EXPECT_EQ(QString::fromStdString(f.lastRequest().at("prompt").get<std::string>()), *custom.prompt());

    // Any goal that belongs to a mood other than custom comes from the template, so this brief
    // gains the one for orbit.
    awaitResult(f.model().scoreVideo(MusicBrief{MusicMood::lift, {}, std::nullopt}, {}));
    EXPECT_EQ(f.model().music()->info.brief, (MusicBrief{MusicMood::lift, {}, templateGoal(FilmTemplate::orbit)}));

    std::stop_source stopped;
    // Stopped before the call begins, so neither the brief nor the request count may move: the
    // mood stays at lift and the count at 2.
    stopped.request_stop();
    awaitResult(f.model().scoreVideo(MusicBrief{MusicMood::ambient, {}, std::nullopt}, stopped.get_token()));
    EXPECT_EQ(f.model().musicBrief().mood, MusicMood::lift);
    EXPECT_EQ(f.service.requests("POST", "/v1/music").size(), 2u);

    MusicFixture keyless(std::nullopt);
    awaitResult(keyless.model().scoreVideo(MusicBrief{MusicMood::ambient, {}, std::nullopt}, {}));
    EXPECT_EQ(keyless.model().musicIssue(), keySentence);
    // Unlike a stopped call, one that fails for lack of a key still stores the new brief.
    EXPECT_EQ(keyless.model().musicBrief().mood, MusicMood::ambient);
    EXPECT_FALSE(keyless.model().music());
}

TEST(Music, ImportReadsEveryCommonContainer)
{
    struct Case {
        const char* name;
        QStringList codec;
    };
    // The capital ending in the first row checks that the stored extension is made lower case:
    // Theme.MP3 gives "mp3" with the title "Theme".
    const std::vector<Case> cases{
        {"Theme.MP3", {"-c:a", "libmp3lame"}},
        {"theme.m4a", {"-c:a", "aac"}},
        {"theme.aac", {"-c:a", "aac", "-f", "adts"}},
        {"theme.wav", {"-c:a", "pcm_s16le"}},
        {"theme.flac", {"-c:a", "flac"}},
        {"theme.ogg", {"-c:a", "libvorbis"}},
        {"theme.opus", {"-c:a", "libopus"}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicFixture f;
        const QString chosen = encoded(dir, QString::fromLatin1(c.name), c.codec);
        f.model().importMusic(QUrl::fromLocalFile(chosen));
        EXPECT_EQ(f.model().musicOperation(), MusicOperation::importing);
        f.settle();
        // value_or turns "no issue" into an empty string, so a failure prints the sentence that
        // the model gave.
        EXPECT_EQ(f.model().musicIssue().value_or(QString()), QString());
        ASSERT_TRUE(f.model().music());
        const MusicTrack& track = *f.model().music();
        EXPECT_EQ(track.info.fileExtension, QFileInfo(chosen).suffix().toLower());
        EXPECT_EQ(track.info.title, QFileInfo(chosen).completeBaseName());
        // Encoders may pad the start or end of a file, so the length is allowed to be 0.1 s off.
        EXPECT_NEAR(track.info.duration, 2, 0.1);
        EXPECT_TRUE(track.info.valid());
        EXPECT_FALSE(track.info.brief);
        EXPECT_EQ(f.model().history().undoName(), QStringLiteral("Add Music"));
        EXPECT_DOUBLE_EQ(f.model().playhead(), 0);
    }
}

TEST(Music, ImportRefusesFilesOverTheLimits)
{
    TempDir dir;
    QFile huge(dir.file(QStringLiteral("huge.wav")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the limit. Resizing sets the file's length without encoding that much audio.
    ASSERT_TRUE(huge.resize(MusicTrack::maxBytes + 1));
    huge.close();
    // The long file runs 606 s, 6 s past ten minutes. At 6 kbit/s it takes about 606 * 6000 / 8 =
    // 454,500 bytes, far under the size limit, so its length is what gets it refused. The surround
    // file lasts 1 s and breaks the channel limit with three.
    const std::vector<QString> files{
        huge.fileName(),
        encoded(dir, QStringLiteral("long.opus"), {"-c:a", "libopus", "-b:a", "6k"}, 606, 8000, 1),
        encoded(dir, QStringLiteral("surround.flac"), {"-c:a", "flac"}, 1, 44100, 3),
        dir.write(QStringLiteral("noise.ogg"), "not audio"),
    };
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        MusicFixture f;
        const QStringList before = scratchMusic();
        f.model().importMusic(QUrl::fromLocalFile(file));
        f.settle();
        EXPECT_EQ(f.model().musicIssue(), fileSentence);
        EXPECT_FALSE(f.model().music());
        EXPECT_FALSE(f.model().history().canUndo());
        // A refused import must not leave a copy in the scratch folder.
        EXPECT_EQ(scratchMusic(), before);
    }
}

TEST(Music, LevelEditsClampAndADragIsOneStep)
{
    struct Case {
        double level;
        double expected;
        bool recorded;
    };
    // Numbers past an end are held there and count as a change. The default 0.26 changes nothing
    // and records no step, and numbers that aren't finite are ignored instead of held.
    const std::vector<Case> cases{
        {1.7, 1, true},
        {-1, 0, true},
        {0.5, 0.5, true},
        {0.26, 0.26, false},
        {std::numeric_limits<double>::quiet_NaN(), 0.26, false},
        {std::numeric_limits<double>::infinity(), 0.26, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MusicFixture f;
        seam(f.model()).setMusicTrack(unread());
        f.model().setMusicLevel(c.level);
        EXPECT_DOUBLE_EQ(f.model().music()->info.volume, c.expected);
        EXPECT_EQ(f.model().history().canUndo(), c.recorded);
        if (c.recorded) {
            EXPECT_EQ(f.model().history().undoName(), QStringLiteral("Music Volume"));
        }
    }

    MusicFixture f;
    seam(f.model()).setMusicTrack(unread());
    // Ten edits 0.5 s apart on the virtual clock end at 0.26 + 10 * 0.05 = 0.76. They span 4.5 s
    // yet form one step, so the time allowed for joining counts from the latest edit and not from
    // the first.
    for (int i = 1; i <= 10; ++i) {
        f.model().setMusicLevel(0.26 + i * 0.05);
        f.fixture.clock.advance(0.5);
    }
    // Makes the gap 0.5 + 0.2 = 0.7 s, long enough for the next edit to start a step of its own.
    f.fixture.clock.advance(0.2);
    f.model().setMusicLevel(0.1);
    EXPECT_DOUBLE_EQ(f.model().music()->info.volume, 0.1);
    f.model().performHistory(false);
    // The first undo takes back just the late edit to 0.1; the second takes back the whole drag.
    EXPECT_NEAR(f.model().music()->info.volume, 0.76, 1e-12);
    f.model().performHistory(false);
    EXPECT_DOUBLE_EQ(f.model().music()->info.volume, 0.26);
    EXPECT_FALSE(f.model().history().canUndo());

    seam(f.model()).setMusicTrack(std::nullopt);
    // Without a track a level edit is dropped and must not create one.
    f.model().setMusicLevel(0.4);
    EXPECT_FALSE(f.model().music());
}

TEST(Music, SwitchingDuckingAndRemoving)
{
    MusicFixture f;
    TempDir dir;
    const QString song = encoded(dir, QStringLiteral("song.wav"), {"-c:a", "pcm_s16le"}, 6);
    // Playback needs a real file here. Its 6 s outlast the 4 s script.
    seam(f.model()).setMusicTrack(MusicTrack::importFile(song));

    // Ducking pauses running playback and starts it again.
    f.model().play();
    ASSERT_TRUE(eventually([&] { return f.model().isPlaying() && f.model().musicPlayer(); }));
    // Connected after playback has started, so the notices of starting up aren't counted.
    ChangeLog log(f.model());
    f.model().toggleMusic(true);
    EXPECT_FALSE(f.model().music()->info.duck);
    EXPECT_EQ(f.model().history().undoName(), QStringLiteral("Lower Music Under Speech"));
    // The pause, the switch and the play go out as one notice.
    ASSERT_EQ(log.total(), 1u);
    EXPECT_TRUE(log.notices()[0].contains(EditorProperty::isPlaying));
    EXPECT_TRUE(log.notices()[0].contains(EditorProperty::music));
    // The state is the same as before the switch, so the single notice above is the sole trace of
    // the pause.
    EXPECT_TRUE(f.model().isPlaying());

    // The switch does not pause; the player stays silent in an isolated session.
    ASSERT_TRUE(eventually([&] { return f.model().musicPlayer() != nullptr; }));
    log.clear();
    f.model().toggleMusic(false);
    EXPECT_FALSE(f.model().music()->info.enabled);
    // A track that is switched off stays in the project but is no longer the active music.
    EXPECT_FALSE(f.model().activeMusic());
    EXPECT_EQ(f.model().history().undoName(), QStringLiteral("Toggle Music"));
    EXPECT_EQ(log.count(EditorProperty::isPlaying), 0);
    EXPECT_EQ(f.model().musicPlayer()->volume(), 0.0f);

    // Puts an old failure in place so that the reset to idle shows: removing the music changes the
    // movie, and the earlier export result no longer applies.
    f.model().setExportState(ExportState::failed(QStringLiteral("Earlier")));
    f.model().removeMusic();
    EXPECT_FALSE(f.model().music());
    EXPECT_FALSE(f.model().isPlaying());
    EXPECT_EQ(f.model().exportState(), ExportState::idle());
    EXPECT_FALSE(f.model().renderingCut());
    EXPECT_EQ(f.model().history().undoName(), QStringLiteral("Remove Music"));
    f.model().performHistory(false);
    ASSERT_TRUE(f.model().music());
    // Undo restores the track as it was when removed, still switched off, and not as it was first
    // added.
    EXPECT_FALSE(f.model().music()->info.enabled);

    // Nothing to change, or a locked script: no step.
    seam(f.model()).setFileStatus(QStringLiteral("Saving project…"));
    // The file status locks the script. Each of the three calls below would otherwise record a
    // step, so an unchanged count shows that the lock stops them all.
    const std::size_t steps = f.model().history().undoCount();
    f.model().toggleMusic(false);
    f.model().removeMusic();
    f.model().setMusicLevel(0.9);
    EXPECT_EQ(f.model().history().undoCount(), steps);
}
