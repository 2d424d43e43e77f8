/*
 * Checks sound on its way through files, conversion, tempo change, compositions and peak pictures.
 * Most tests generate a sine tone, write it to a temporary file, read it back and compare length,
 * level and measured frequency. Exact equality is asked where nothing may alter the samples, and
 * tolerances are used where a codec, a resampler or a tempo change does. Buffers hold interleaved
 * samples, so a stereo frame takes two entries and slices are cut at twice the frame number.
 * Cancellation is tested with stop tokens that are already stopped before the call.
 */
#include "MediaFixtures.h"
#include "base/Cancelled.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/AudioPeaks.h"
#include "platform/media/AudioReader.h"
#include "platform/media/CompositionSound.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaInfo.h"
#include "support/TempDir.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrava {
namespace {

TEST(AudioTest, FloatFilesRoundTripExactly)
{
    test::TempDir dir;
    const PcmBuffer sound = test::tone(0.5, 440, 0.5f, 48000, 1);
    for (const auto& [name, kind] :
        {std::pair{"tone.wav", AudioFileKind::floatWav}, {"tone.caf", AudioFileKind::floatCaf}}) {
        const QString path = dir.file(name);
        writeAudioFile(path, kind, sound);
        const MediaInfo info = probeMedia(path);
        ASSERT_TRUE(info.audio) << name;
        EXPECT_EQ(info.audio->sampleRate, 48000);
        EXPECT_EQ(info.audio->channels, 1);
        EXPECT_EQ(info.audio->frameCount, 24000) << name;
        // Asking for the file's own rate and channel count leaves nothing to convert, so the
        // samples can be compared bit for bit.
        const PcmBuffer back = decodeAudio(path, {48000, 1});
        ASSERT_EQ(back.frames(), 24000) << name;
        for (int64_t i = 0; i < back.frames(); ++i)
            ASSERT_EQ(back.sample(i, 0), sound.sample(i, 0)) << name << " frame " << i;
    }
}

TEST(AudioTest, AacKeepsLengthAndLevel)
{
    test::TempDir dir;
    const QString path = dir.file("tone.m4a");
    const PcmBuffer sound = test::tone(1.0, 440, 0.5f);
    writeAudioFile(path, AudioFileKind::aac, sound);
    const MediaInfo info = probeMedia(path);
    ASSERT_TRUE(info.audio);
    EXPECT_FALSE(info.video);
    EXPECT_EQ(info.audio->channels, 2);
    EXPECT_NEAR(info.audio->duration, 1.0, 0.001);
    const PcmBuffer back = decodeAudio(path, {44100, 2});
    // AAC codes sound in blocks of 1024 frames, so the decoded length may be off by up to one
    // block.
    EXPECT_NEAR(static_cast<double>(back.frames()), 44100.0, 1024.0);
    EXPECT_NEAR(test::rms(back), test::rms(sound), 0.02);
    EXPECT_NEAR(test::measuredFrequency(back), 440, 1);
    // Sound read from the middle is at full level from its first sample.
    EXPECT_NEAR(test::rms(decodeAudio(path, {44100, 2}, 0.5, 0.01)), test::rms(sound), 0.03);
}

TEST(AudioTest, ResamplesAndMapsChannels)
{
    test::TempDir dir;
    const QString path = dir.file("mono.wav");
    writeAudioFile(path, AudioFileKind::floatWav, test::tone(1.0, 440, 0.5f, 22050, 1));
    const PcmBuffer stereo = decodeAudio(path, {44100, 2});
    EXPECT_NEAR(static_cast<double>(stereo.frames()), 44100.0, 2.0);
    EXPECT_NEAR(test::measuredFrequency(stereo), 440, 0.5);
    // A sine of amplitude 0.5 has a level of 0.354. Mono must reach both channels at that level,
    // not be shared out between them.
    EXPECT_NEAR(test::rms(stereo), 0.5 / std::sqrt(2.0), 0.01);
    for (int64_t i = 100; i < stereo.frames(); i += 997)
        EXPECT_EQ(stereo.sample(i, 0), stereo.sample(i, 1));

    // A stretch from the middle, padded past the end to the asked length.
    const PcmBuffer tail = decodeAudio(path, {44100, 2}, 0.75, 0.5);
    // Only 0.25 s, or 11025 frames, are left in the file, and the rest of the 22050 is silence.
    EXPECT_EQ(tail.frames(), 22050);
    // The first 10000 frames stay clear of the point where the sound stops.
    EXPECT_NEAR(test::rms(PcmBuffer{44100, 2, {tail.samples.begin(), tail.samples.begin() + 2 * 10000}}),
        0.5 / std::sqrt(2.0), 0.02);
    EXPECT_EQ(tail.sample(tail.frames() - 1, 0), 0.0f);
}

TEST(AudioTest, StreamingReaderReportsItsFormatAndEnd)
{
    test::TempDir dir;
    const QString path = dir.file("stereo.caf");
    writeAudioFile(path, AudioFileKind::floatCaf, test::tone(0.1, 440, 0.5f, 44100, 2));
    AudioReader reader(path);
    EXPECT_EQ(reader.fileFormat(), (AudioFormat{44100, 2}));
    EXPECT_EQ(reader.fileFrames(), 4410);
    int64_t total = 0;
    // Reads may return fewer frames than asked for, so the loop relies on finished() and adds up
    // what really came.
    while (!reader.finished())
        total += reader.read(1000).frames();
    EXPECT_EQ(total, 4410);
    EXPECT_TRUE(reader.read(1000).empty());

    // Only the rate converted, the file's channels kept.
    AudioReader resampled(path, AudioFormat{22050, 0});
    EXPECT_EQ(resampled.format(), (AudioFormat{22050, 2}));
    std::stop_source stop;
    stop.request_stop();
    // A stopped decode throws instead of returning the part it has, so a caller cannot take a
    // fragment for the whole sound.
    EXPECT_THROW(decodeAudio(path, {44100, 2}, 0, std::nullopt, stop.get_token()), Cancelled);
}

TEST(AudioTest, TempoKeepsPitchAtEverySpeed)
{
    const PcmBuffer sound = test::tone(1.0, 440, 0.5f, 44100, 1);
    for (const double speed : {0.25, 0.5, 0.8, 1.0, 2.0, 3.0}) {
        const PcmBuffer changed = changeTempo(sound, speed);
        // The length is divided by the speed: 0.8 gives 55125 frames and 3 gives 14700.
        EXPECT_EQ(changed.frames(), std::llround(44100 / speed)) << speed;
        // Only the middle half is measured, which keeps the start and end of the stretched sound
        // out of it. The sound is mono, so frame numbers index the samples directly.
        const PcmBuffer middle{44100, 1,
            {changed.samples.begin() + changed.frames() / 4, changed.samples.begin() + changed.frames() * 3 / 4}};
        EXPECT_NEAR(test::measuredFrequency(middle), 440, 4) << speed;
        EXPECT_NEAR(test::rms(middle), test::rms(sound), 0.05) << speed;
    }
    // Neither zero nor NaN gives a usable length, so both are refused.
    EXPECT_THROW(changeTempo(sound, 0), MediaError);
    EXPECT_THROW(changeTempo(sound, std::nan("")), MediaError);
}

TEST(AudioTest, CompositionSoundPlacesSegmentsAndReadsAlikeInAnyChunks)
{
    test::TempDir dir;
    const QString path = dir.file("voice.wav");
    writeAudioFile(path, AudioFileKind::floatWav, test::tone(2.0, 440, 0.5f, 44100, 1));
    auto time = [](double seconds) { return MediaTime::fromSeconds(seconds, MediaTime::soundScale); };
    MediaComposition composition;
    // One second of source stretched over two seconds from 0.5 s on, then half a second as it is from 3 s on;
    // silence around them.
    composition.audio.push_back({path,
        {{{time(0.5), time(1.0)}, {time(0.5), time(2.0)}}, {{time(1.0), time(0.5)}, {time(3.0), time(0.5)}}}});
    // The length is passed in and reaches past the last segment, which ends at 3.5 s, so the final
    // half second must be filled with silence.
    CompositionSound whole(composition, 4.0, {44100, 2});
    ASSERT_EQ(whole.frames(), 4 * 44100);
    const PcmBuffer mix = whole.read(whole.frames());
    ASSERT_EQ(mix.frames(), 4 * 44100);
    EXPECT_TRUE(whole.finished());
    EXPECT_TRUE(whole.read(100).empty());
    // Cuts the seconds from one time to another out of the stereo mix; 0.7 s is frame 30870 and so
    // sample 61740. The stretches asked for keep a little away from the segment edges.
    auto part = [&](double from, double to) {
        return PcmBuffer{44100, 2,
            {mix.samples.begin() + 2 * std::llround(from * 44100), mix.samples.begin() + 2 * std::llround(to * 44100)}};
    };
    EXPECT_LT(test::rms(part(0, 0.49)), 1e-4);
    // The stretched segment runs from 0.5 to 2.5 s at half speed. Plain resampling would lower it
    // to 220 Hz, so 440 shows that the pitch is kept.
    EXPECT_NEAR(test::measuredFrequency(part(0.7, 2.3)), 440, 4);
    EXPECT_NEAR(test::rms(part(0.7, 2.3)), 0.5 / std::sqrt(2.0), 0.05);
    EXPECT_LT(test::rms(part(2.51, 2.99)), 1e-4);
    EXPECT_NEAR(test::measuredFrequency(part(3.05, 3.45)), 440, 4);
    EXPECT_LT(test::rms(part(3.51, 4.0)), 1e-4);

    // Chunks of any size, also across segment edges, give the same samples.
    CompositionSound chunked(composition, 4.0, {44100, 2});
    PcmBuffer pieces{44100, 2, {}};
    // 9973 does not divide the 176400 frames, and the third chunk, from frame 19946 to 29919,
    // crosses the first segment's start at 22050. The result must still equal the single read
    // exactly, so no chunk boundary may disturb the stretching.
    while (!chunked.finished())
        pieces.append(chunked.read(9973));
    EXPECT_EQ(pieces.samples, mix.samples);

    std::stop_source stop;
    stop.request_stop();
    CompositionSound cancelled(composition, 4.0, {44100, 2});
    EXPECT_THROW(cancelled.read(44100, stop.get_token()), Cancelled);
}

TEST(AudioTest, AssetSoundOfFilesAndCompositions)
{
    test::TempDir dir;
    const QString voice = dir.file("voice.wav");
    writeAudioFile(voice, AudioFileKind::floatWav, test::tone(1.0, 440, 0.5f, 48000, 1));
    const QString silent = dir.file("silent.mp4");
    test::writeIndexedMovie(silent, 10);
    // A file's own sound, converted; a movie without sound and a composition without sound tracks give nothing.
    const PcmBuffer own = assetSound(MediaFile{voice}, {44100, 2});
    EXPECT_EQ(own.frames(), 44100);
    EXPECT_NEAR(test::measuredFrequency(own), 440, 1);
    EXPECT_TRUE(assetSound(MediaFile{silent}, {44100, 2}).empty());
    MediaComposition composition;
    auto time = [](double seconds) { return MediaTime::fromSeconds(seconds, MediaTime::pictureScale); };
    composition.video = {silent, {{{time(0), time(0.3)}, {time(0), time(0.3)}}}};
    EXPECT_TRUE(assetSound(composition, {44100, 2}).empty());
    // A composition's sound spans its whole duration.
    composition.audio.push_back({voice, {{{time(0), time(0.2)}, {time(0.1), time(0.2)}}}});
    // The voice starts only at 0.1 s, but the sound covers the composition from 0 to 0.3 s, which
    // is 13230 frames.
    EXPECT_EQ(assetSound(composition, {44100, 2}).frames(), std::llround(0.3 * 44100));
}

TEST(AudioTest, PeaksNormaliseTheLoudestShare)
{
    test::TempDir dir;
    // Writes the samples as a mono file and returns its path, because the peaks are computed from
    // files.
    auto file = [&](const QString& name, std::vector<float> samples) {
        const QString path = dir.file(name);
        writeAudioFile(path, AudioFileKind::floatWav, PcmBuffer{44100, 1, std::move(samples)});
        return path;
    };
    // Silence has no loudest sample to divide by and must give plain zeros, not NaN.
    const std::vector<float> silent = AudioPeaks::compute(file("silent.wav", std::vector<float>(1000, 0.0f)), 4);
    EXPECT_EQ(silent, std::vector<float>(4, 0.0f));

    std::vector<float> quiet(1000, 0.0f);
    quiet[10] = -0.0025f;
    const std::vector<float> quietPeaks = AudioPeaks::compute(file("quiet.wav", quiet), 2);
    ASSERT_EQ(quietPeaks.size(), 2u);
    // The expected value is the square root of 0.0025 / 0.005. Dividing by the file's own peak
    // would give 1, so a nearly silent file is not blown up to full height. The sample is
    // negative, which shows that its size counts and not its sign.
    EXPECT_NEAR(quietPeaks[0], std::sqrt(0.5f), 1e-6);
    EXPECT_EQ(quietPeaks[1], 0.0f);

    // 100 frames in 10 bins: frames 0-9 in bin 0, 90-99 in bin 9.
    std::vector<float> ramp(100, 0.0f);
    ramp[9] = 0.25f;
    ramp[90] = 1.0f;
    const QString rampPath = file("ramp.wav", ramp);
    const std::vector<float> peaks = AudioPeaks::compute(rampPath, 10);
    ASSERT_EQ(peaks.size(), 10u);
    // The loudest sample is 1, so the bin with 0.25 shows the square root of 0.25, which is 0.5.
    EXPECT_NEAR(peaks[0], 0.5f, 1e-6);
    EXPECT_NEAR(peaks[9], 1.0f, 1e-6);
    EXPECT_EQ(peaks[5], 0.0f);

    // With no bins or an unreadable file the answer is an empty list, not an exception.
    EXPECT_TRUE(AudioPeaks::compute(rampPath, 0).empty());
    EXPECT_TRUE(AudioPeaks::compute(dir.write("broken.wav", "not a wave file"), 10).empty());
    // The coroutine must give the same values as the direct call; waitFor runs it to its end here.
    EXPECT_EQ(QCoro::waitFor(AudioPeaks::load(rampPath, 10)), peaks);
    std::stop_source stopped;
    stopped.request_stop();
    // A stopped load ends with an empty list, unlike decodeAudio, which throws Cancelled.
    EXPECT_TRUE(QCoro::waitFor(AudioPeaks::load(rampPath, 10, stopped.get_token())).empty());
}

} // namespace
} // namespace kestrava
