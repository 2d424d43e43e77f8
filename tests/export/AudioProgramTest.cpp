/*
 * Tones of known pitch go into audio files, an AudioProgram is built over them, and what it
 * previews or exports is decoded again and measured. Music sounds at 330 Hz, voice lines at 440 Hz
 * and, but for one two-pitch take, the microphone at 880 Hz, so the measured frequency tells which
 * source is heard. Inputs and exports live in a temporary folder per test, while leftovers are
 * counted by name prefix in the scratch directory.
 */
#include "export/AudioProgram.h"

#include "base/Cancelled.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/AudioReader.h"
#include "platform/media/MediaFixtures.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

// The file goes into `dir`, so it can be used only while the test keeps that TempDir alive. The
// amplitude is 0.4 for each tone, which the expected level of the music test rests on.
QString toneFile(const test::TempDir& dir, const QString& name, double seconds, double frequency,
    AudioFileKind kind = AudioFileKind::floatCaf)
{
    const QString path = dir.file(name);
    writeAudioFile(path, kind, test::tone(seconds, frequency, 0.4f));
    return path;
}

// Asks for 44100 Hz stereo whatever the kind of file, so results from CAF and M4A are measured
// alike. The last argument is a length counted from the start, not an end time.
PcmBuffer decoded(const QString& path, double seconds)
{
    return decodeAudio(path, AudioFormat{44100, 2}, 0, seconds);
}

// Ducking is off, so the level follows from `volume` alone. Nothing here opens the file, and the
// equality test passes a path that it never writes.
MusicTrack musicOf(const QString& path, double volume = 0.5)
{
    MusicTrack music{{}, QUrl::fromLocalFile(path), Scratch::Media(path), {}};
    music.info.title = QStringLiteral("Bed");
    music.info.fileExtension = QStringLiteral("caf");
    music.info.duration = 2;
    music.info.volume = volume;
    music.info.duck = false;
    return music;
}

// A recording whose microphone take is `path`, `offset` seconds into the source.
Recording narrated(const QString& path, double duration, double offset = 0)
{
    Recording recording;
    recording.duration = duration;
    recording.viewport = {320, 240};
    MicrophoneTake take;
    take.url = QUrl::fromLocalFile(path);
    take.offset = offset;
    take.duration = duration;
    recording.microphone = take;
    return recording;
}

// Counts whatever matches in the directory, not just what the calling test made.
int scratchFiles(const QString& prefix)
{
    return static_cast<int>(QDir(Scratch::directory()).entryList({prefix + "-*"}, QDir::Files).size());
}

TEST(AudioProgramTest, NothingSoundingWritesNothing)
{
    test::TempDir dir;
    const AudioProgram silent{2.0, {}, std::nullopt, std::nullopt};
    EXPECT_FALSE(silent.hasAudio());
    EXPECT_FALSE(silent.exportTo(dir.file("sound.m4a")));
    EXPECT_FALSE(QFile::exists(dir.file("sound.m4a")));
}

TEST(AudioProgramTest, MusicAlonePreviewsOneBedAndExportsIt)
{
    test::TempDir dir;
    const AudioProgram program{2.0, {}, std::nullopt, musicOf(toneFile(dir, "music.caf", 2.0, 330))};
    QString score;
    {
        // The block ends the preview's life before the file is looked for again; `score` is
        // declared outside it to keep the path.
        const AudioProgram::Preview preview = program.preview();
        EXPECT_FALSE(preview.speech);
        EXPECT_FALSE(preview.speechURL);
        ASSERT_TRUE(preview.scoreURL);
        score = *preview.scoreURL;
        EXPECT_NEAR(test::measuredFrequency(decoded(score, 1.0)), 330, 3);
        EXPECT_EQ(preview.program, program);
    }
    EXPECT_FALSE(QFile::exists(score)); // dropped with the preview
    const QString out = dir.file("sound.m4a");
    ASSERT_TRUE(program.exportTo(out));
    PcmBuffer middle = decodeAudio(out, AudioFormat{44100, 2}, 0.5, 1.0);
    // 0.255 * 0.5 = 0.1275, so levels from 0.1175 to 0.1375 pass. The 0.5 is musicOf's default
    // volume: an export that ignored it would measure about 0.255 and fail. The second from 0.5 to
    // 1.5 stays clear of both ends of the bed.
    EXPECT_NEAR(test::rms(middle), 0.255 * 0.5, 0.01);
}

TEST(AudioProgramTest, TheMicrophoneReplacesTheVoiceLines)
{
    test::TempDir dir;
    const QString line = toneFile(dir, "line.caf", 1.5, 440);
    const QString mic = toneFile(dir, "mic.m4a", 2.0, 880, AudioFileKind::aac);
    // Both sources are present and overlap from 0.1 s on, so hearing 880 Hz and not 440 Hz shows
    // that the recording's take won.
    const AudioProgram program{
        2.0, {{QUrl::fromLocalFile(line), 0.1, std::nullopt, std::nullopt}}, narrated(mic, 2.0), std::nullopt};
    const AudioProgram::Preview preview = program.preview();
    ASSERT_TRUE(preview.speechURL);
    EXPECT_NEAR(test::measuredFrequency(decoded(*preview.speechURL, 1.0)), 880, 5);
    const QString out = dir.file("sound.m4a");
    ASSERT_TRUE(program.exportTo(out));
    EXPECT_NEAR(test::measuredFrequency(decoded(out, 1.0)), 880, 5);
    // Checked while `preview` is still alive: the microphone's working files must be gone by then,
    // not just when the preview is dropped.
    EXPECT_EQ(scratchFiles("mic-stem"), 0);
}

TEST(AudioProgramTest, AMicrophoneWithoutSoundInTheKeptPiecesNeedsMusicToSound)
{
    test::TempDir dir;
    const QString line = toneFile(dir, "line.caf", 1.5, 440);
    const QString mic = toneFile(dir, "mic.m4a", 2.0, 880, AudioFileKind::aac);
    // With an offset of 100 s the take lies far outside the 2 s that are kept. Without music the
    // export then returns false, although a voice line is there.
    AudioProgram program{
        2.0, {{QUrl::fromLocalFile(line), 0.0, std::nullopt, std::nullopt}}, narrated(mic, 2.0, 100), std::nullopt};
    EXPECT_FALSE(program.exportTo(dir.file("none.m4a")));
    EXPECT_FALSE(QFile::exists(dir.file("none.m4a")));

    // Adding music to the same program is enough to make it export. At a volume of 0.0001 the bed
    // cannot hide which other source is heard.
    program.music = musicOf(toneFile(dir, "music.caf", 2.0, 330), 0.0001);
    const QString out = dir.file("sound.m4a");
    ASSERT_TRUE(program.exportTo(out));
    EXPECT_NEAR(test::measuredFrequency(decoded(out, 1.0)), 440, 5); // the voice line, music nearly silent
    EXPECT_EQ(scratchFiles("mic-stem"), 0);
}

TEST(AudioProgramTest, TheMicrophoneFollowsTheKeptSourcePieces)
{
    test::TempDir dir;
    // The take: 440 Hz for its first second, 880 Hz for its second.
    PcmBuffer take = test::tone(1.0, 440, 0.4f);
    take.append(test::tone(1.0, 880, 0.4f));
    const QString mic = dir.file("mic.m4a");
    writeAudioFile(mic, AudioFileKind::aac, take);
    Recording recording = narrated(mic, 2.0);
    // Scene one plays the second second of the source, scene two the first.
    recording.slices = {{1.0, 1.0, 1.0, std::nullopt}, {0.0, 1.0, 1.0, std::nullopt}};
    const AudioProgram program{2.0, {}, recording, std::nullopt};
    const QString out = dir.file("sound.m4a");
    ASSERT_TRUE(program.exportTo(out));
    // The windows run from 0.1 to 0.9 s and from 1.1 to 1.9 s, clear of the joint at 1.0 s, so
    // each holds a single pitch. Source order would give 440 Hz first; the slices turn it round.
    EXPECT_NEAR(test::measuredFrequency(decodeAudio(out, AudioFormat{44100, 2}, 0.1, 0.8)), 880, 5);
    EXPECT_NEAR(test::measuredFrequency(decodeAudio(out, AudioFormat{44100, 2}, 1.1, 0.8)), 440, 5);
}

TEST(AudioProgramTest, ACueWithAnEndIsSilentFromThereInThePreviewAndTheExport)
{
    test::TempDir dir;
    const QString line = toneFile(dir, "line.caf", 3.0, 440);
    // The file has 3 s of sound and the programme lasts as long, so silence after 1.5 s can come
    // only from the cue's end.
    const AudioProgram program{3.0, {{QUrl::fromLocalFile(line), 0.0, 1.5, std::nullopt}}, std::nullopt, std::nullopt};
    const AudioProgram::Preview preview = program.preview();
    ASSERT_TRUE(preview.speechURL);
    const QString out = dir.file("sound.m4a");
    ASSERT_TRUE(program.exportTo(out));
    for (const QString& bed : {*preview.speechURL, out}) {
        EXPECT_NEAR(test::measuredFrequency(decodeAudio(bed, AudioFormat{44100, 2}, 0.2, 1.0)), 440, 5);
        EXPECT_LT(test::rms(decodeAudio(bed, AudioFormat{44100, 2}, 1.7, 1.0)), 0.001) << bed.toStdString();
    }
}

TEST(AudioProgramTest, ACancelledPreviewLeavesNoFiles)
{
    test::TempDir dir;
    const AudioProgram program{2.0,
        {{QUrl::fromLocalFile(toneFile(dir, "line.caf", 1.0, 440)), 0, std::nullopt, std::nullopt}}, std::nullopt,
        musicOf(toneFile(dir, "music.caf", 2.0, 330))};
    // The stop is requested before the call, so the outcome doesn't depend on timing.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(program.preview(stop.get_token()), Cancelled);
    EXPECT_EQ(scratchFiles("speech-preview"), 0);
    EXPECT_EQ(scratchFiles("music-preview"), 0);
}

TEST(AudioProgramTest, EqualityTellsAChangedProgrammeApart)
{
    test::TempDir dir;
    const QUrl line = QUrl::fromLocalFile(dir.file("line.caf"));
    const AudioProgram base{
        2.0, {{line, 1.0, std::nullopt, std::nullopt}}, std::nullopt, musicOf(dir.file("music.caf"))};
    AudioProgram moved = base;
    // The comparison must tell starts a nanosecond apart, so a tolerance that wide in operator==
    // would fail here.
    moved.cues[0].start = 1.0 + 1e-9;
    AudioProgram cut = base;
    cut.cues[0].end = 1.5;
    AudioProgram louder = base;
    louder.music->info.volume = 0.6;
    AudioProgram same = base;
    EXPECT_EQ(same, base);
    EXPECT_NE(moved, base);
    EXPECT_NE(cut, base);
    EXPECT_NE(louder, base);
}

} // namespace
} // namespace kestrava
