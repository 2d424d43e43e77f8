/*
 * Feeds known sound to the recording classes and checks the meter, the encoded file and the
 * splitting of raw bytes into frames. Tones with a computable level are written in chunks, then
 * the file is probed and decoded to compare length and loudness. Other tests end a recording
 * without `finish()`, by destruction or by killing the process, and these two ends leave different
 * results on disk.
 */
#include "platform/audio/AudioRecorder.h"

#include "platform/audio/AudioFileRecorder.h"
#include "platform/audio/SampleBytes.h"
#include "platform/media/AudioReader.h"
#include "platform/media/MediaFixtures.h"
#include "platform/media/MediaInfo.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kestrava;

namespace {

// A sine of `amplitude` at 440 Hz, `seconds` long, in chunks of 1024 frames as an input delivers it.
void writeTone(AudioFileRecorder& recorder, double seconds, double amplitude)
{
    // Half a second is 22050 frames: 21 chunks of 1024 and a last one of 546. The sine is computed
    // from the overall index, so it runs on smoothly across chunks.
    const int64_t total = static_cast<int64_t>(seconds * 44100);
    for (int64_t start = 0; start < total; start += 1024) {
        std::vector<float> chunk;
        for (int64_t i = start; i < std::min(total, start + 1024); ++i)
            chunk.push_back(static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 440 * i / 44100.0)));
        recorder.write(std::move(chunk));
    }
}

// Level of the first channel over the frames from `from` up to but not including `to`; the range
// must not be empty, as its length is the divisor.
double rms(const PcmBuffer& sound, int64_t from, int64_t to)
{
    double sum = 0;
    for (int64_t f = from; f < to; ++f)
        sum += sound.sample(f, 0) * sound.sample(f, 0);
    return std::sqrt(sum / static_cast<double>(to - from));
}

} // namespace

TEST(AudioFileRecorder, MetersAndEncodesATone)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("tone.m4a"));
    AudioFileRecorder recorder(path, 44100, 1, 96000);
    EXPECT_EQ(recorder.averagePower(), -160);

    writeTone(recorder, 0.5, 0.5);
    // A sine of amplitude a has the power a / sqrt(2): -9.03 dB for 0.5.
    EXPECT_NEAR(recorder.averagePower(), 20 * std::log10(0.5 / std::sqrt(2.0)), 0.1);
    // The recording has one channel, so index 3 reads as silence.
    EXPECT_EQ(recorder.averagePower(3), -160);
    recorder.write(std::vector<float>(4410, 0.f));
    // A tenth of a second of zeros brings the reading all the way down, so the earlier tone no
    // longer counts in it.
    EXPECT_EQ(recorder.averagePower(), -160);
    writeTone(recorder, 1.0, 0.05);
    EXPECT_NEAR(recorder.averagePower(), 20 * std::log10(0.05 / std::sqrt(2.0)), 0.1);
    EXPECT_TRUE(QFile::exists(path)); // written as it goes
    recorder.finish();

    // Exactly the sound received, from its first sample.
    const MediaInfo info = probeMedia(path);
    ASSERT_TRUE(info.audio);
    // 22050 + 4410 + 44100 frames, or 1.6 s. Delay or padding added by the encoder would change
    // this count.
    EXPECT_EQ(info.audio->frameCount, 70560);
    EXPECT_EQ(info.audio->start, 0);
    EXPECT_EQ(AudioReader(path).fileFrames(), 70560);
    const PcmBuffer sound = decodeAudio(path, AudioFormat{44100, 1});
    EXPECT_NEAR(static_cast<double>(sound.frames()) / 44100, 1.5 + 0.1, 0.05);
    // The very first frames are already at full level, so no silence was put in front.
    EXPECT_NEAR(rms(sound, 0, 1024), 0.5 / std::sqrt(2.0), 0.05);
    EXPECT_NEAR(rms(sound, 4410, 17640), 0.5 / std::sqrt(2.0), 0.03);
    // The quiet tone covers frames 26460 to 70560, and this range lies well inside it.
    EXPECT_NEAR(rms(sound, 30000, 60000), 0.05 / std::sqrt(2.0), 0.005);
    EXPECT_NEAR(recorder.duration(), 1.5 + 0.1, 0.001);
}

TEST(AudioFileRecorder, DroppedBeforeFinishLeavesNoFile)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("dropped.m4a"));
    {
        // The inner scope destroys the recorder without `finish()`, which must remove the file it
        // had begun.
        AudioFileRecorder recorder(path, 44100, 1, 96000);
        writeTone(recorder, 0.3, 0.5);
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(AudioFileRecorder, AKilledRecordingKeepsItsSoundUpToTheLastFragment)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("killed.m4a"));
    QProcess child;
    child.start(qEnvironmentVariable("KESTRAVA_RECORDING_CHILD"), {path});
    ASSERT_TRUE(child.waitForStarted());
    // Data may arrive in parts, so the loop waits for a whole line, up to 10 s for each part.
    while (!child.canReadLine())
        ASSERT_TRUE(child.waitForReadyRead(10000)) << "the recording child said nothing";
    EXPECT_EQ(child.readLine().trimmed(), "2.5");
    // A kill gives the child no chance to run destructors or finish the file, so what is read
    // below was already on disk.
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const MediaInfo info = probeMedia(path);
    ASSERT_TRUE(info.audio);
    EXPECT_FALSE(info.video);
    EXPECT_GE(info.audio->duration, 1.5);
    const PcmBuffer sound = decodeAudio(path, AudioFormat{44100, 1});
    // 66150 frames are 1.5 s; fatal because the level below is read up to that frame.
    ASSERT_GE(sound.frames(), 66150);
    EXPECT_NEAR(test::measuredFrequency(sound), 440, 1);
    EXPECT_NEAR(rms(sound, 0, 66150), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(AudioRecorder, WithoutAnInputNothingRecords)
{
    // The refusals below can be seen only on a machine without an input.
    if (AudioRecorder::hasDefaultInput())
        GTEST_SKIP() << "this machine has a sound input";
    test::TempDir dir;
    AudioRecorder recorder(dir.file(QStringLiteral("none.m4a")), {});
    EXPECT_FALSE(recorder.prepare());
    EXPECT_FALSE(recorder.record());
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.averagePower(), -160);
}

TEST(SampleBytes, DeliveriesCutAnywhereGiveEveryWholeFrame)
{
    // Three stereo frames, delivered in pieces that split samples and frames.
    const std::vector<float> frames{0.5F, -0.25F, 1, -1, 0.125F, 0.75F};
    const QByteArray all(reinterpret_cast<const char*>(frames.data()), static_cast<qsizetype>(frames.size() * 4));
    // Each list adds up to the 24 bytes of three 8-byte frames. With {5, 0, 11, 8}, the first two
    // pieces give nothing and leave 5 bytes pending, the third completes two frames and the last
    // gives the third.
    for (const std::vector<qsizetype>& cuts :
        std::vector<std::vector<qsizetype>>{{24}, {0, 24}, {3, 21}, {5, 0, 11, 8}, {1, 1, 1, 1, 1, 1, 1, 1, 16}}) {
        SampleBytes bytes(2);
        std::vector<float> taken;
        qsizetype at = 0;
        for (const qsizetype length : cuts) {
            const std::vector<float> got = bytes.take(all.mid(at, length));
            at += length;
            EXPECT_EQ(got.size() % 2, 0U);
            taken.insert(taken.end(), got.begin(), got.end());
            // Every byte delivered so far is either in a returned sample or still pending, so none
            // is lost or given twice.
            EXPECT_EQ(static_cast<qsizetype>(taken.size() * 4) + bytes.pending(), at);
        }
        EXPECT_EQ(taken, frames) << cuts.size() << " pieces";
        EXPECT_EQ(bytes.pending(), 0);
    }
    // Nothing delivered yet gives nothing.
    SampleBytes idle(1);
    EXPECT_TRUE(idle.take(QByteArray()).empty());
}
