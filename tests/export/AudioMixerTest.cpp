/*
 * Checks a film's sound mix, from single formulas up to whole files that are written and read
 * back. The music bed and the mixer's frame and limiter functions are compared with worked numbers
 * at 44,100 frames a second. The mixing tests write short clips to a temporary folder, hand them
 * to AudioMixer::mix with a speech path, a score path or both, and decode the output to inspect
 * chosen frames. Constant clips let sums, cuts and gain curves be read straight from sample
 * values; tones serve where resampling or AAC coding leaves frequency, RMS or peak to compare.
 */
#include "export/AudioMixer.h"

#include "base/Cancelled.h"
#include "export/AudioMixError.h"
#include "export/MusicBed.h"
#include "model/MusicIssue.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/AudioReader.h"
#include "platform/media/MediaFixtures.h"
#include "platform/media/MediaInfo.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrava {
namespace {

PcmBuffer constant(double seconds, float value, int rate = 44100, int channels = 2)
{
    PcmBuffer sound{rate, channels, {}};
    // Rounding happens on frames, before multiplying by the channels, so the interleaved buffer
    // always holds whole frames: 0.1 s at 44,100 gives 4,410 frames and 8,820 stereo samples.
    sound.samples.assign(static_cast<size_t>(std::llround(seconds * rate)) * channels, value);
    return sound;
}

// Float files keep sample values as they are, including those beyond ±1 that the limiter tests
// need.
QString writeFloat(const test::TempDir& dir, const QString& name, const PcmBuffer& sound)
{
    const QString path = dir.file(name);
    writeAudioFile(path, AudioFileKind::floatCaf, sound);
    return path;
}

PcmBuffer readBack(const QString& path)
{
    AudioReader reader(path);
    // The buffer takes its format from the file, so the checks on frames and samples see the rate
    // and channels that were really written.
    PcmBuffer all{reader.format().sampleRate, reader.format().channels, {}};
    while (!reader.finished()) {
        const PcmBuffer block = reader.read(65536);
        // An empty block also ends the loop, so a reader that runs dry without reporting the end
        // cannot keep it spinning.
        if (block.empty())
            break;
        all.append(block);
    }
    return all;
}

TEST(MusicBedTest, LoopsFadesAndLevelsByTheMusicAndFilmLengths)
{
    struct Case {
        std::int64_t music, film, overlap, count, fadeIn, fadeOut;
    };
    // Lengths are in frames. The overlap is 0.35 s (15,435) or a quarter of the music if shorter:
    // 44,100 / 4 = 11,025. Music loops once it is at least 0.1 s (4,410) short of the film, so
    // 436,590 loops and 436,591 does not. The fades are 0.2 s and 0.75 s, capped at a fifth and a
    // third of the bed: 22,050 gives 4,410 and 7,350. Music of 1 or 3 frames is too short to
    // overlap, so it plays once, with fades of at least one frame.
    const std::vector<Case> cases{
        {441000, 1323000, 15435, 1323000, 8820, 33075},
        {44100, 441000, 11025, 441000, 8820, 33075},
        {436591, 441000, 0, 436591, 8820, 33075},
        {436590, 441000, 15435, 441000, 8820, 33075},
        {22050, 22050, 0, 22050, 4410, 7350},
        {3, 441000, 0, 3, 1, 1},
        {1, 441000, 0, 1, 1, 1},
        {2646000, 441000, 0, 441000, 8820, 33075},
    };
    for (const Case& c : cases) {
        const std::vector<float> samples(static_cast<size_t>(c.music), 0.1f);
        const MusicBed bed = MusicBed::from(samples, samples, c.film, false);
        EXPECT_EQ(bed.overlap, c.overlap) << c.music << " in " << c.film;
        EXPECT_EQ(bed.count, c.count) << c.music << " in " << c.film;
        EXPECT_EQ(bed.fadeIn, c.fadeIn) << c.music << " in " << c.film;
        EXPECT_EQ(bed.fadeOut, c.fadeOut) << c.music << " in " << c.film;
    }
}

TEST(MusicBedTest, LevelBringsTheMusicToOneLoudnessWithinFourTimes)
{
    // The level is 0.255 divided by the music's RMS, at most 4: 0.1 gives 2.55, while 0.01 would
    // need 25.5 and stops at 4. Silence also gets 4, which avoids a division by zero.
    const std::vector<std::pair<float, float>> cases{{0.1f, 2.55f}, {0.9f, 0.255f / 0.9f}, {0.01f, 4}, {0, 4}};
    for (const auto& [value, level] : cases) {
        const std::vector<float> samples(1000, value);
        EXPECT_NEAR(MusicBed::from(samples, samples, 44100, false).level, level, 1e-5) << value;
    }
}

TEST(MusicBedTest, CrossfadesTheLoopAndFadesBothEnds)
{
    // A ramp makes every source index visible in the bed's samples.
    std::vector<float> ramp(100000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 100000.0f;
    const MusicBed bed = MusicBed::from(ramp, ramp, 441000, false);
    ASSERT_EQ(bed.overlap, 15435);
    // Dividing by the level leaves just the fades and the crossfade, so results compare directly
    // with ramp values.
    const auto raw = [&](std::int64_t frame) { return bed.sample(0, frame) / bed.level; };
    EXPECT_EQ(bed.sample(0, 0), 0.0f);
    EXPECT_NEAR(raw(50000), 0.5f, 1e-5); // past the fade-in, before the crossfade
    // Frame 100,000 is the first of the second pass: source index 15,435, the crossfade's start.
    EXPECT_NEAR(raw(100000), ramp[15435], 1e-5);
    // Inside the crossfade: sqrt(1 − w) × x + sqrt(w) × the music's start.
    const std::int64_t i = 100000 - 15435 + 5000;
    // Passes start 100,000 − 15,435 = 84,565 frames apart, so i = 89,565 lies 5,000 frames into
    // the crossfade. The square-root weights keep the power even, as their squares add up to 1.
    const float w = 5000.0f / 15435.0f;
    EXPECT_NEAR(raw(i), std::sqrt(1 - w) * ramp[static_cast<size_t>(i)] + std::sqrt(w) * ramp[5000], 1e-5);
    // The fade-out reaches zero on the last frame, and asking beyond the end gives silence.
    EXPECT_EQ(bed.sample(0, 441000 - 1), 0.0f);
    EXPECT_EQ(bed.sample(0, 441000), 0.0f);
    // Half way through the fade-in the smoothstep is at one half.
    EXPECT_NEAR(raw(4410), 0.5f * ramp[4410], 1e-5);
}

TEST(AudioMixerTest, PlacesLinesOnTheFilmTimeline)
{
    // A line's start before the film is moved to frame 0. Film lengths round up, so 1.00001 s, or
    // 44,100.44 frames, becomes 44,101 and no partial frame is lost; a length that is not a number
    // counts as 0.
    EXPECT_EQ(AudioMixer::startFrame(1.5), 66150);
    EXPECT_EQ(AudioMixer::startFrame(-2), 0);
    EXPECT_EQ(AudioMixer::filmFrames(1), 44100);
    EXPECT_EQ(AudioMixer::filmFrames(1.00001), 44101);
    EXPECT_EQ(AudioMixer::filmFrames(0), 0);
    EXPECT_EQ(AudioMixer::filmFrames(std::nan("")), 0);
}

TEST(AudioMixerTest, LimitsSoftlyAboveTheKnee)
{
    // Above the knee at 0.81 the excess e becomes e × 0.15 / (e + 0.15). For 2.0, e is 1.19 and
    // the result about 0.943; however large the input, the output stays under 0.81 + 0.15 = 0.96.
    // Negative values mirror this.
    EXPECT_NEAR(AudioMixer::softLimit(2.0f), 0.81f + 1.19f * 0.15f / 1.34f, 1e-6);
    EXPECT_NEAR(AudioMixer::softLimit(-2.0f), -(0.81f + 1.19f * 0.15f / 1.34f), 1e-6);
    for (const float value : {0.0f, 0.5f, -0.81f, 0.81f})
        EXPECT_EQ(AudioMixer::softLimit(value), value);
    EXPECT_LT(AudioMixer::softLimit(1000.0f), 0.96f);
}

TEST(AudioMixerTest, SumsOverlappingLinesAndCutsThemAtTheFilmsEnd)
{
    test::TempDir dir;
    const QString a = writeFloat(dir, "a.caf", constant(1.0, 0.25f));
    const QString b = writeFloat(dir, "b.caf", constant(1.0, 0.125f));
    const QString late = writeFloat(dir, "late.caf", constant(1.0, 0.5f));
    const QString out = dir.file("speech.caf");
    // The line at -0.5 s starts at frame 0 and plays whole, to 44,100; the second covers 22,050 to
    // 66,150. The third starts at 66,150 and is cut at 88,200. The last starts exactly where the
    // film ends, so its file, which does not exist, must never be opened.
    AudioMixer::mix(2.0,
        {{a, -0.5, std::nullopt}, {b, 0.5, std::nullopt}, {late, 1.5, std::nullopt},
            {dir.file("never-opened.caf"), 2.0, std::nullopt}},
        std::nullopt, out, std::nullopt, false);
    const PcmBuffer mixed = readBack(out);
    ASSERT_EQ(mixed.frames(), 88200);
    EXPECT_FLOAT_EQ(mixed.sample(1000, 0), 0.25f);
    // 0.25 + 0.125. Had the early line lost its first half second, it would have ended by now and
    // left 0.125.
    EXPECT_FLOAT_EQ(mixed.sample(30000, 1), 0.375f); // both lines
    EXPECT_FLOAT_EQ(mixed.sample(50000, 0), 0.125f);
    EXPECT_FLOAT_EQ(mixed.sample(70000, 0), 0.5f);
    EXPECT_FLOAT_EQ(mixed.sample(88199, 1), 0.5f);
}

TEST(AudioMixerTest, ALineWithAnEndFallsSilentThereAndLetsTheNextOneSound)
{
    test::TempDir dir;
    const QString longLine = writeFloat(dir, "long.caf", constant(3.0, 0.25f));
    const QString next = writeFloat(dir, "next.caf", constant(1.0, 0.125f));
    const QString out = dir.file("speech.caf");
    // Cut inside a chunk (1.5 s is not a multiple of 0.05 s of frames from the start) and before its audio ends.
    AudioMixer::mix(3.0, {{longLine, 0, 1.51}, {next, 1.51, std::nullopt}}, std::nullopt, out, std::nullopt, false);
    const PcmBuffer mixed = readBack(out);
    ASSERT_EQ(mixed.frames(), 132300);
    // 1.51 s is frame 66,591. The end is exclusive: the frame before it still carries the long
    // line, and this one belongs to the next.
    const std::int64_t cut = AudioMixer::startFrame(1.51);
    EXPECT_FLOAT_EQ(mixed.sample(cut - 1, 0), 0.25f);
    EXPECT_FLOAT_EQ(mixed.sample(cut, 0), 0.125f) << "only the next line after the cut";
    EXPECT_FLOAT_EQ(mixed.sample(cut + 40000, 1), 0.125f);
    // The next line ended at frame 110,691. The long file has audio up to 132,300, so silence here
    // shows that its cut holds in later chunks too.
    EXPECT_FLOAT_EQ(mixed.sample(130000, 0), 0.0f);
}

TEST(AudioMixerTest, HearsAMonoClipOfAnotherRateInBothChannels)
{
    test::TempDir dir;
    const QString clip = writeFloat(dir, "mono.caf", test::tone(0.5, 440, 0.5f, 22050, 1));
    const QString out = dir.file("speech.caf");
    AudioMixer::mix(1.0, {{clip, 0, std::nullopt}}, std::nullopt, out, std::nullopt, false);
    const PcmBuffer mixed = readBack(out);
    ASSERT_EQ(mixed.frames(), 44100);
    // Steps of 97 frames spread the comparison over the clip without testing every sample.
    for (std::int64_t i = 0; i < 20000; i += 97)
        ASSERT_FLOAT_EQ(mixed.sample(i, 0), mixed.sample(i, 1));
    PcmBuffer first = mixed;
    // Trimmed to the sounding part, since the clip fills about 22,050 of the 44,100 frames and the
    // silence after it would pull the RMS down.
    first.fitTo(20000);
    EXPECT_NEAR(test::measuredFrequency(first), 440, 5);
    EXPECT_NEAR(test::rms(first), 0.5 / std::sqrt(2.0), 0.02);
    EXPECT_EQ(mixed.sample(40000, 0), 0.0f);
}

TEST(AudioMixerTest, RefusesFilesItCannotMix)
{
    test::TempDir dir;
    const QString three = writeFloat(dir, "three.caf", constant(0.5, 0.1f, 44100, 3));
    // Three channels are refused with a MusicIssue even though the clip is a speech line, and no
    // output is left behind.
    EXPECT_THROW(AudioMixer::mix(1.0, {{three, 0, std::nullopt}}, std::nullopt, dir.file("s.caf"), std::nullopt, false),
        MusicIssue);
    EXPECT_FALSE(QFile::exists(dir.file("s.caf")));
    // Caught by hand because the message is checked as well as the type. A film of 0 s has no
    // frames to mix.
    try {
        AudioMixer::mix(0, {}, std::nullopt, dir.file("empty.caf"), std::nullopt, false);
        FAIL() << "mixed a film without frames";
    } catch (const AudioMixError& error) {
        EXPECT_EQ(error.sentence(), "There was not enough memory to mix the voice track.");
    }
    EXPECT_FALSE(QFile::exists(dir.file("empty.caf")));
}

TEST(AudioMixerTest, DucksTheMusicUnderSpeechAndBringsItBackSlowly)
{
    test::TempDir dir;
    // Music of constant 0.1 is levelled to 0.255; speech of 0.5 sounds for 0.1 s from 1 s on.
    const QString music = writeFloat(dir, "music.caf", constant(5.0, 0.1f));
    const QString speech = writeFloat(dir, "speech.caf", constant(0.1, 0.5f));
    const QString speechOut = dir.file("speech-bed.caf");
    const QString scoreOut = dir.file("score-bed.caf");
    // The volume of 0.5 does not show up in the score bed: the checks below divide by the plain
    // level of 0.255. Ducking works in blocks of 441 frames, a hundredth of a second.
    AudioMixer::mix(5.0, {{speech, 1.0, std::nullopt}}, MixMusic{music, 0.5, true}, speechOut, scoreOut, false);
    const PcmBuffer score = readBack(scoreOut);
    const PcmBuffer voice = readBack(speechOut);
    ASSERT_EQ(score.frames(), 220500);
    EXPECT_FLOAT_EQ(voice.sample(44100 + 10, 0), 0.5f); // the speech bed is speech alone
    const float bed = 0.255f;
    const auto gain = [&](std::int64_t frame) { return score.sample(frame, 0) / bed; };
    // Frame 20,000 is past the 8,820-frame fade-in and ahead of the speech, so the gain is exactly
    // full.
    EXPECT_NEAR(gain(20000), 1.0, 1e-4);
    // Speech starts at the block beginning at frame 44,100: one block later the gain has covered
    // 1 − exp(−441 / 1,146.6) of the way to 0.3.
    EXPECT_NEAR(gain(44100 + 441), 0.3 + 0.7 * std::exp(-441 / 1146.6), 1e-4);
    // The last speech block starts at 48,069; the gain is held down for 15,435 frames after it.
    const std::int64_t released = 48069 + 15435;
    // The fast constant of 1,146.6 frames has long run out by here, so the gain has settled at
    // 0.3.
    EXPECT_NEAR(gain(released - 441), 0.3, 2e-3);
    EXPECT_NEAR(gain(released), gain(released - 441), 1e-3);
    // Then it rises with the slow constant: one block later it has covered 1 − exp(−441 / 14,553).
    const double start = gain(released);
    EXPECT_NEAR(gain(released + 441), 1 - (1 - start) * std::exp(-441 / 14553.0), 1e-4);
    // The fade-out starts at 220,500 − 33,075 = 187,425. By frame 180,000 about eight slow
    // constants have passed since the release, leaving the gain within a thousandth of full.
    EXPECT_GT(gain(180000), 0.99); // before the fade-out
}

TEST(AudioMixerTest, WithoutDuckingTheScoreIsTheLevelledBed)
{
    test::TempDir dir;
    const QString music = writeFloat(dir, "music.caf", constant(5.0, 0.1f));
    const QString speech = writeFloat(dir, "speech.caf", constant(1.0, 0.5f));
    const QString scoreOut = dir.file("score-bed.caf");
    AudioMixer::mix(5.0, {{speech, 1.0, std::nullopt}}, MixMusic{music, 0.5, false}, std::nullopt, scoreOut, false);
    const PcmBuffer score = readBack(scoreOut);
    // Frames 50,000 and 80,000 lie under the speech, which covers 44,100 to 88,200, so an
    // unchanged 0.255 there shows that nothing was ducked.
    for (const std::int64_t frame : {20000, 50000, 80000})
        EXPECT_FLOAT_EQ(score.sample(frame, 1), 0.255f) << frame;
}

TEST(AudioMixerTest, FinishedMixIsAacWithMusicAtItsVolumeAndLimited)
{
    test::TempDir dir;
    // A 0.1 tone has an RMS of 0.0707, so the bed is levelled to a tone of 0.36 and mixed at half of that.
    const QString music = writeFloat(dir, "music.caf", test::tone(3.0, 330, 0.1f));
    const QString loud = writeFloat(dir, "loud.caf", test::tone(1.0, 440, 1.6f));
    const QString out = dir.file("mix.m4a");
    // With the last argument true, the first output path receives speech and music together as
    // AAC; no separate score is asked for.
    AudioMixer::mix(3.0, {{loud, 2.0, std::nullopt}}, MixMusic{music, 0.5, false}, out, std::nullopt, true);
    const MediaInfo info = probeMedia(out);
    ASSERT_TRUE(info.audio);
    EXPECT_EQ(info.audio->sampleRate, 44100);
    EXPECT_EQ(info.audio->channels, 2);
    EXPECT_NEAR(info.duration, 3.0, 0.05);
    const PcmBuffer mixed = readBack(out);
    ASSERT_GE(mixed.frames(), 88200);
    PcmBuffer quiet{44100, 2, {}};
    // Takes 0.5 to 1.5 s, with frames doubled for the two interleaved channels. That is past the
    // fade-in and ahead of the loud line at 2 s, so the music is heard alone.
    quiet.samples.assign(mixed.samples.begin() + 22050 * 2, mixed.samples.begin() + 66150 * 2);
    EXPECT_NEAR(test::rms(quiet), 0.255 * 0.5, 0.01);
    float peak = 0;
    for (const float value : mixed.samples)
        peak = std::max(peak, std::abs(value));
    // The 1.6 tone alone limits to about 0.936, so a peak over 0.85 shows that the loud line got
    // through. The upper bound is 1 and not 0.96 because AAC coding can overshoot a little.
    EXPECT_GT(peak, 0.85f);
    EXPECT_LT(peak, 1.0f);
}

TEST(AudioMixerTest, SpeechAloneIsLimitedToo)
{
    test::TempDir dir;
    const QString loud = writeFloat(dir, "loud.caf", test::tone(1.0, 440, 1.6f));
    const QString out = dir.file("mix.m4a");
    // With no music the finished mix must still pass through the limiter, or the 1.6 peak would
    // reach the encoder.
    AudioMixer::mix(1.0, {{loud, 0, std::nullopt}}, std::nullopt, out, std::nullopt, true);
    float peak = 0;
    for (const float value : readBack(out).samples)
        peak = std::max(peak, std::abs(value));
    EXPECT_GT(peak, 0.85f);
    EXPECT_LT(peak, 1.0f);
}

TEST(AudioMixerTest, StopsBetweenChunksAndLeavesNoFiles)
{
    test::TempDir dir;
    const QString speech = writeFloat(dir, "speech.caf", constant(1.0, 0.5f));
    std::stop_source stop;
    // The stop is requested before mixing starts, so the call must throw Cancelled. Both outputs
    // are asked for to show that neither file remains.
    stop.request_stop();
    EXPECT_THROW(AudioMixer::mix(1.0, {{speech, 0, std::nullopt}}, std::nullopt, dir.file("s.caf"), dir.file("m.caf"),
                     false, stop.get_token()),
        Cancelled);
    EXPECT_FALSE(QFile::exists(dir.file("s.caf")));
    EXPECT_FALSE(QFile::exists(dir.file("m.caf")));
}

} // namespace
} // namespace kestrava
