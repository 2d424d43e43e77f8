/*
 * Follows a MusicTrack from a chosen file to the accents a film can cut on. Importing copies the
 * file into the scratch folder and fills in Info, or throws a MusicIssue. Onsets finds the loud
 * moments in the samples, and accents repeats them over the length of a film. The tests generate
 * their own WAV files, so durations and burst times are known exactly. Info is also checked alone,
 * for its stored JSON and the limits that valid() sets.
 */
#include "model/MusicTrack.h"

#include "JsonTesting.h"
#include "MediaFixtures.h"
#include "base/Cancelled.h"
#include "model/MusicIssue.h"
#include "platform/media/AudioFileWriter.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

class MusicTrackTest : public testing::Test {
protected:
    // Imports live in this process's scratch folder.
    static void TearDownTestSuite() { Scratch::remove(); }
};

// Names of the imported copies, compared before and after the refusals to show that none leaves a
// file behind.
QStringList scratchMusic()
{
    return QDir(Scratch::directory()).entryList({"music-*"}, QDir::Files);
}

// False covers both an accepted file and a refusal of another kind, so true proves the file itself
// was turned down.
bool refusedAsFile(const QString& path)
{
    try {
        MusicTrack::importFile(path);
    } catch (const MusicIssue& issue) {
        return issue.kind() == MusicIssue::Case::file;
    }
    return false;
}

// A float WAV of `seconds` of quiet tone.
QString wave(const test::TempDir& dir, const QString& name, double seconds, int rate = 8000, int channels = 1)
{
    const QString path = dir.file(name);
    writeAudioFile(path, AudioFileKind::floatWav, test::tone(seconds, 200, 0.1f, rate, channels));
    return path;
}

TEST_F(MusicTrackTest, ImportCopiesAndDescribesTheFile)
{
    test::TempDir dir;
    const QString chosen = wave(dir, "Theme.WAV", 2, 44100, 2);
    // The lambda captures nothing and takes the URL by value, so the coroutine's own frame holds
    // all it needs while suspended.
    auto import = [](QUrl url) -> QCoro::Task<std::optional<MusicTrack>> {
        co_return co_await MusicTrack::importing(std::move(url));
    };
    const std::optional<MusicTrack> imported = QCoro::waitFor(import(QUrl::fromLocalFile(chosen)));
    ASSERT_TRUE(imported);
    const MusicTrack& track = *imported;
    // "Theme.WAV" is split into title and extension, and the extension is lower-cased because
    // valid() refuses "MP3" and the like.
    EXPECT_EQ(track.info.title, "Theme");
    EXPECT_EQ(track.info.fileExtension, "wav");
    EXPECT_FALSE(track.info.brief);
    EXPECT_NEAR(track.info.duration, 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(track.info.volume, 0.26);
    EXPECT_TRUE(track.info.duck && track.info.enabled && track.info.valid());
    EXPECT_TRUE(track.url.toLocalFile().startsWith(Scratch::directory()));
    EXPECT_TRUE(track.url.toLocalFile().endsWith(".wav"));
    EXPECT_EQ(track.media.path(), track.url.toLocalFile());
    EXPECT_TRUE(QFile::exists(track.media.path()));
}

TEST_F(MusicTrackTest, ImportRefusals)
{
    test::TempDir dir;
    // Taken first because earlier imports in this process may have left copies of their own.
    const QStringList before = scratchMusic();
    EXPECT_TRUE(refusedAsFile(dir.write("empty.mp3", {})));
    QFile huge(dir.file("huge.wav"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Resizing gives the file its length without writing any sound, one byte past the limit.
    ASSERT_TRUE(huge.resize(MusicTrack::maxBytes + 1));
    huge.close();
    EXPECT_TRUE(refusedAsFile(huge.fileName()));
    EXPECT_TRUE(refusedAsFile(wave(dir, "three.wav", 1, 8000, 3)));
    EXPECT_TRUE(refusedAsFile(wave(dir, "high.wav", 1, 192000, 1)));
    EXPECT_TRUE(refusedAsFile(wave(dir, "long.wav", 606)));
    EXPECT_TRUE(refusedAsFile(wave(dir, "short.wav", 0.4)));
    EXPECT_TRUE(refusedAsFile(dir.write("noise.mp3", "not an mp3 at all")));
    EXPECT_EQ(scratchMusic(), before);

    // Ten minutes is 600 s, yet 602 s is accepted while 606 s above is not; valid() draws the line
    // at 605 s.
    const MusicTrack accepted = MusicTrack::importFile(wave(dir, "602.wav", 602));
    EXPECT_NEAR(accepted.info.duration, 602, 1e-9);
}

TEST_F(MusicTrackTest, OnsetsKeepTheStrongerOfCloseAccents)
{
    test::TempDir dir;
    // Silence with bursts at 100 ms, 250 ms (15 blocks later, stronger) and 1 s.
    std::vector<float> samples(44100 * 2, 0.0f);
    // Writes 441 samples, 10 ms at 44100 Hz, that flip sign each time, so a burst is loud while
    // its samples stay balanced around zero.
    auto burst = [&](double at, float level) {
        for (int i = 0; i < 441; ++i)
            samples[static_cast<size_t>(at * 44100) + i] = (i % 2 ? level : -level);
    };
    burst(0.1, 0.3f);
    burst(0.25, 0.6f);
    burst(1.0, 0.5f);
    const QString path = dir.file("beats.wav");
    writeAudioFile(path, AudioFileKind::floatWav, PcmBuffer{44100, 1, samples});
    AudioReader reader(path);
    const std::vector<double> onsets = MusicTrack::onsets(reader);
    // The burst at 0.25 s comes 0.15 s after the one at 0.1 s and is stronger, so it takes its
    // place. The one at 1 s is weaker than 0.6 but far enough away to stand by itself. The
    // tolerance of 0.011 s allows for one 10 ms block.
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_NEAR(onsets[0], 0.25, 0.011);
    EXPECT_NEAR(onsets[1], 1.0, 0.011);

    AudioReader again(path);
    std::stop_source stop;
    // Stopped before the call, so the token has to be noticed during the analysis and end it with
    // Cancelled instead of a list.
    stop.request_stop();
    EXPECT_THROW(MusicTrack::onsets(again, stop.get_token()), Cancelled);
}

TEST_F(MusicTrackTest, AccentsRepeatOverTheLoop)
{
    // The file need not exist, as accents works from the stored numbers.
    MusicTrack track{{}, {}, Scratch::Media("/elsewhere/music.mp3"), {1, 9.8}};
    track.info.duration = 10;
    track.info.volume = 0.5;
    // Each pass starts 9.65 s after the last, not 10 s, so passes overlap by 0.35 s: 1 + 9.65 =
    // 10.65, 9.8 + 9.65 = 19.45 and 1 + 19.3 = 20.3. The next, 9.8 + 19.3 = 29.1, lies past 25.
    const std::vector<double> expected{1, 9.8, 10.65, 19.45, 20.3};
    const std::vector<double> accents = track.accents(25);
    ASSERT_EQ(accents.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(accents[i], expected[i], 1e-9);
    EXPECT_TRUE(track.accents(0).empty());
    // A track that is switched off or has no volume gives no accents, so cuts do not follow music
    // nobody hears.
    MusicTrack off = track;
    off.info.enabled = false;
    EXPECT_TRUE(off.accents(25).empty());
    MusicTrack silent = track;
    silent.info.volume = 0;
    EXPECT_TRUE(silent.accents(25).empty());
}

TEST_F(MusicTrackTest, InfoStoredFormAndValidity)
{
    MusicTrack::Info info;
    info.title = "Theme";
    info.fileExtension = "m4a";
    info.duration = 30;
    // An unset brief leaves its key out altogether; once set, it is written second, right after
    // the title.
    EXPECT_EQ(test::keysOf(encodeJson(info)),
        (std::vector<std::string>{"title", "fileExtension", "duration", "volume", "duck", "enabled"}));
    info.brief = MusicBrief{};
    EXPECT_EQ(test::roundTrip(info), info);
    EXPECT_EQ(test::keysOf(encodeJson(info))[1], "brief");
    // The text lacks "enabled", which has no fallback when read.
    EXPECT_NE(
        test::readError<MusicTrack::Info>(R"({"title":"a","fileExtension":"mp3","duration":1,"volume":1,"duck":true})"),
        "");

    const struct {
        const char* name;
        void (*change)(MusicTrack::Info&);
        bool valid;
    } cases[] = {
        {"as is", [](MusicTrack::Info&) {}, true},
        {"empty title", [](MusicTrack::Info& i) { i.title.clear(); }, false},
        {"long title", [](MusicTrack::Info& i) { i.title = QString(121, 'a'); }, false},
        {"upper-case extension", [](MusicTrack::Info& i) { i.fileExtension = "MP3"; }, false},
        {"ogg", [](MusicTrack::Info& i) { i.fileExtension = "ogg"; }, true},
        {"flac", [](MusicTrack::Info& i) { i.fileExtension = "flac"; }, true},
        {"wma", [](MusicTrack::Info& i) { i.fileExtension = "wma"; }, false},
        {"605 s", [](MusicTrack::Info& i) { i.duration = 605; }, true},
        {"605.1 s", [](MusicTrack::Info& i) { i.duration = 605.1; }, false},
        {"0.4 s", [](MusicTrack::Info& i) { i.duration = 0.4; }, false},
        {"volume 1.1", [](MusicTrack::Info& i) { i.volume = 1.1; }, false},
        {"long brief", [](MusicTrack::Info& i) { i.brief->description = QString(501, 'a'); }, false},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one change from spoiling the next; the brief set above
        // is what lets the last case reach through i.brief.
        MusicTrack::Info changed = info;
        c.change(changed);
        EXPECT_EQ(changed.valid(), c.valid) << c.name;
    }
}

} // namespace
} // namespace kestrava
