/*
 * Checks how a recording's microphone take is laid under its kept pieces: first the segments that
 * addMicrophone computes, then the sound that writeMicrophoneMix puts into a file. The helpers
 * write takes from tones of known pitch, so a piece can be recognised in the mix by its frequency
 * and silence by its level. Segments are compared exactly in media ticks, while decoded sound is
 * compared with tolerances, because AAC is lossy.
 */
#include "capture/MicrophoneComposition.h"

#include "MicrophoneFailure.h"
#include "capture/MicrophoneMix.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/AudioReader.h"
#include "platform/media/MediaFixtures.h"
#include "platform/media/MediaInfo.h"
#include "support/AwaitResult.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

constexpr int64_t rate = MediaTime::soundScale;

// A mono AAC take of tones played one after another: {seconds, frequency}; frequency 0 is silence.
QString takeFile(const test::TempDir& dir, const std::vector<std::pair<double, double>>& parts,
    AudioFileKind kind = AudioFileKind::aac)
{
    PcmBuffer sound{44100, 1, {}};
    for (const auto& [seconds, frequency] : parts)
        sound.append(test::tone(seconds, frequency, frequency > 0 ? 0.4f : 0.0f, 44100, 1));
    const QString path = dir.file(
        kind == AudioFileKind::aac ? QStringLiteral("microphone.m4a") : QStringLiteral("recorded-microphone.m4a"));
    writeAudioFile(path, kind, sound, 96000);
    return path;
}

// The length is probed from the file, so `take` needs a sound track; tests that want a wrong
// length or file change the recording afterwards.
Recording narrated(const QString& take, double duration, double offset, std::vector<SourceRange> slices = {})
{
    Recording recording;
    recording.duration = duration;
    recording.viewport = {320, 240};
    recording.slices = std::move(slices);
    MicrophoneTake microphone;
    microphone.url = QUrl::fromLocalFile(take);
    microphone.offset = offset;
    microphone.duration = probeMedia(take).audio->duration;
    recording.microphone = microphone;
    return recording;
}

// Both arguments are seconds and the second is a length, not an end: ticks(2, 2) covers 2–4 s.
MediaTimeRange ticks(double start, double length)
{
    return {MediaTime::fromSeconds(start, rate), MediaTime::fromSeconds(length, rate)};
}

PcmBuffer heard(const QString& mix, double start, double length)
{
    return decodeAudio(mix, AudioFormat{44100, 2}, start, length);
}

// Root mean square of the first channel of `sound` from `start` for `length` seconds.
double rmsOf(const PcmBuffer& sound, double start, double length)
{
    const auto first = static_cast<int64_t>(start * sound.sampleRate);
    const auto count = static_cast<int64_t>(length * sound.sampleRate);
    double sum = 0;
    for (int64_t frame = first; frame < first + count; ++frame)
        sum += sound.sample(frame, 0) * sound.sample(frame, 0);
    return std::sqrt(sum / static_cast<double>(count));
}

TEST(MicrophoneComposition, WithoutSoundInTheKeptPiecesNothingIsAdded)
{
    test::TempDir dir;
    const QString take = takeFile(dir, {{1.0, 440}});
    const QString mix = dir.file(QStringLiteral("mix.m4a"));
    // The pieces end at 2 s. The take at 10 s starts after them, and the one at 1.9995 s overlaps
    // by only 0.5 ms.
    Recording silent;
    silent.duration = 2;
    // No take; a take wholly in a cut-away part of the source; a take touching a piece by 1 ms.
    const std::vector<Recording> recordings{
        silent, narrated(take, 2, 10, {{0, 2, 2, std::nullopt}}), narrated(take, 2, 1.9995, {{0, 2, 2, std::nullopt}})};
    for (const Recording& recording : recordings) {
        MediaComposition composition;
        composition.video.path = QStringLiteral("raw.mp4");
        // The snapshot already holds a video path, so equality shows that a refusal leaves the
        // whole composition as it was.
        const MediaComposition before = composition;
        EXPECT_FALSE(addMicrophone(recording, composition));
        EXPECT_EQ(composition, before);
        EXPECT_FALSE(writeMicrophoneMix(recording, mix));
        EXPECT_FALSE(QFile::exists(mix));
    }
}

TEST(MicrophoneComposition, ATakeWithoutSoundCannotBeOpened)
{
    test::TempDir dir;
    const QString movie = dir.file(QStringLiteral("pictures.mp4"));
    test::writeIndexedMovie(movie, 30);
    Recording recording = narrated(takeFile(dir, {{1.0, 440}}), 1, 0);
    // The picture file is put in only now, since building the recording reads the length of a
    // sound track.
    recording.microphone->url = QUrl::fromLocalFile(movie);
    MediaComposition composition;
    EXPECT_EQ(
        test::microphoneFailure([&] { addMicrophone(recording, composition); }), MicrophoneTake::Issue::Case::invalid);
    EXPECT_TRUE(composition.audio.empty());
}

TEST(MicrophoneComposition, PiecesPlaceTheVoiceOnTheOutputTimeline)
{
    test::TempDir dir;
    const QString take = takeFile(dir, {{2.0, 440}});
    // Two spans of {start, length} keep 1.5 s; the source from 0.5 to 1.0 s is dropped, and the
    // second span follows at 0.5 s of the output.
    const SourceRange cut{0, 1.5, 1.5, std::vector<SourceRange::Span>{{0, 0.5}, {1.0, 1.0}}};
    struct Case {
        const char* name;
        double duration;
        double offset;
        std::vector<SourceRange> slices;
        std::vector<CompositionSegment> segments;
    };
    // Each segment pairs a range of the take with its range of the output, and differing lengths
    // mean a change of speed. With offset 0.9995 the first slice holds 0.5 ms of voice and gets no
    // segment, but still takes up its second of output: the next slice plays the take from 0.0005
    // s at 1 s.
    const std::vector<Case> cases{
        {"offset, no slices", 5, 2, {}, {{ticks(0, 2), ticks(2, 2)}}},
        {"two spans with a cut", 1.5, 0, {cut}, {{ticks(0, 0.5), ticks(0, 0.5)}, {ticks(1, 1), ticks(0.5, 1)}}},
        {"retimed to half", 1, 0, {{0, 2, 1, std::nullopt}}, {{ticks(0, 2), ticks(0, 1)}}},
        {"an overlap under 1 ms still moves the cursor", 2, 0.9995, {{0, 1, 1, std::nullopt}, {1, 1, 1, std::nullopt}},
            {{ticks(0.0005, 1), ticks(1, 1)}}},
        {"retimed slice after another", 3, 0, {{1.5, 0.5, 1, std::nullopt}, {0, 1, 2, std::nullopt}},
            {{ticks(1.5, 0.5), ticks(0, 1)}, {ticks(0, 1), ticks(1, 2)}}},
        {"a take said to outlast its file ends with the file", 3, 0, {}, {{ticks(0, 2), ticks(0, 2)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording recording = narrated(take, c.duration, c.offset, c.slices);
        // The file holds 2 s while the take claims 3, so the segment has to be limited by what is
        // really in the file.
        if (std::string_view(c.name).starts_with("a take said"))
            recording.microphone->duration = 3;
        MediaComposition composition;
        ASSERT_TRUE(addMicrophone(recording, composition));
        ASSERT_EQ(composition.audio.size(), 1u);
        EXPECT_EQ(composition.audio[0].path, take);
        EXPECT_EQ(composition.audio[0].segments, c.segments);
    }
}

TEST(MicrophoneMix, AnOffsetTakeStartsThatFarIntoTheOutput)
{
    test::TempDir dir;
    const Recording recording = narrated(takeFile(dir, {{1.5, 440}}), 4, 2);
    const QString mix = dir.file(QStringLiteral("mix.m4a"));
    ASSERT_TRUE(writeMicrophoneMix(recording, mix));
    // The file lasts the recording although the voice ends at 3.5 s.
    EXPECT_NEAR(probeMedia(mix).audio->duration, 4, 0.01);
    // The windows stay 50 ms clear of the voice's edges at 2 and 3.5 s. A sine of amplitude 0.4
    // has an RMS of 0.4 / √2, about 0.283.
    EXPECT_LT(test::rms(heard(mix, 0, 1.95)), 0.001);
    EXPECT_NEAR(test::rms(heard(mix, 2.05, 1.4)), 0.4 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(test::measuredFrequency(heard(mix, 2.05, 1.4)), 440, 3);
    EXPECT_LT(test::rms(heard(mix, 3.55, 0.4)), 0.001);
}

TEST(MicrophoneMix, ACutDropsItsWordsWithoutAGap)
{
    // A take as files are written and as the microphone recorder writes it, in fragments.
    for (const AudioFileKind kind : {AudioFileKind::aac, AudioFileKind::aacFragments}) {
        SCOPED_TRACE(static_cast<int>(kind));
        test::TempDir dir;
        // The words in the cut are the 880 Hz second.
        const QString take = takeFile(dir, {{1.0, 440}, {1.0, 880}, {1.0, 660}}, kind);
        EXPECT_EQ(MicrophoneTake::fromFile(QUrl::fromLocalFile(take), 0, std::nullopt).duration, 3.0);
        // The kept second at 2–3 s has to follow directly on the first, so 660 Hz starts at 1 s of
        // the mix.
        const SourceRange scene{0, 2, 2, std::vector<SourceRange::Span>{{0, 1}, {2, 1}}};
        const QString mix = dir.file(QStringLiteral("mix.m4a"));
        ASSERT_TRUE(writeMicrophoneMix(narrated(take, 2, 0, {scene}), mix));
        EXPECT_NEAR(test::measuredFrequency(heard(mix, 0.05, 0.9)), 440, 3);
        EXPECT_NEAR(test::measuredFrequency(heard(mix, 1.05, 0.9)), 660, 3);
        // Every 10 ms sounds, from the first to across the join.
        const PcmBuffer sound = heard(mix, 0, 2);
        // The tone's RMS is about 0.283, so a single window that is mostly silent, at the start or
        // at the join near 1 s, is enough to fail.
        for (double at = 0; at < 1.1; at += 0.01)
            EXPECT_GT(rmsOf(sound, at, 0.01), 0.2) << at;
    }
}

TEST(MicrophoneMix, AHalvedSceneSqueezesTheVoiceAndKeepsItsPitch)
{
    test::TempDir dir;
    // Two seconds of voice, a sound at 440 Hz then one at 660 Hz, played in one second.
    const QString take = takeFile(dir, {{1.0, 440}, {1.0, 660}});
    const QString mix = dir.file(QStringLiteral("mix.m4a"));
    ASSERT_TRUE(
        writeMicrophoneMix(narrated(take, 1.5, 0, {{0, 2, 1, std::nullopt}, {5, 0.5, 0.5, std::nullopt}}), mix));
    EXPECT_NEAR(probeMedia(mix).audio->duration, 1.5, 0.01);
    // Simply playing the take faster would give 880 and 1320 Hz here. The second slice starts at 5
    // s, past the end of the 2 s take, so the last half second is silent.
    EXPECT_NEAR(test::measuredFrequency(heard(mix, 0.05, 0.4)), 440, 4);
    EXPECT_NEAR(test::measuredFrequency(heard(mix, 0.55, 0.4)), 660, 4);
    EXPECT_LT(test::rms(heard(mix, 1.05, 0.4)), 0.001);
}

TEST(MicrophoneComposition, TheRecordingPlaysItsPicturesWithItsMicrophone)
{
    test::TempDir dir;
    const QString movie = dir.file(QStringLiteral("raw.mp4"));
    test::writeIndexedMovie(movie, 60);
    Recording recording = narrated(takeFile(dir, {{1.0, 440}}), 2, 0.5);
    recording.rawURL = QUrl::fromLocalFile(movie);
    const MediaAsset asset = test::awaitResult(recordingAsset(recording));
    const auto* composition = std::get_if<MediaComposition>(&asset);
    ASSERT_NE(composition, nullptr);
    EXPECT_EQ(composition->video.path, movie);
    ASSERT_EQ(composition->audio.size(), 1u);
    // The 1 s take starts at 0.5 s, so the rest of the 2 s has pictures only.
    EXPECT_EQ(composition->audio[0].segments, (std::vector<CompositionSegment>{{ticks(0, 1), ticks(0.5, 1)}}));

    // Without a take the asset is the plain movie file, not a composition with an empty audio
    // list.
    recording.microphone.reset();
    EXPECT_EQ(test::awaitResult(recordingAsset(recording)), MediaAsset(MediaFile{movie}));
}

} // namespace
} // namespace kestrava
