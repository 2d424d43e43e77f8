// Runs beside a private sound server whose default input hears its default output (tests/support/with-pulse.sh).

#include "platform/audio/AudioRecorder.h"
#include "platform/media/AudioReader.h"
#include "platform/media/MediaFixtures.h"
#include "support/TempDir.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kestrava;

namespace {

// Runs the event loop until the meter reading passes `test` or `milliseconds` have gone by; whether it did.
bool meterReaches(const AudioRecorder& recorder, const std::function<bool(double)>& test, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if (test(recorder.averagePower(0)))
            return true;
        QTest::qWait(16);
    }
    return false;
}

// Samples of the first channel louder than `floor`.
int64_t loudSamples(const PcmBuffer& sound, float floor)
{
    int64_t count = 0;
    for (int64_t frame = 0; frame < sound.frames(); ++frame)
        count += std::abs(sound.sample(frame, 0)) > floor ? 1 : 0;
    return count;
}

} // namespace

TEST(LiveAudioRecorder, RecordsAndMetersWhatTheInputHears)
{
    ASSERT_TRUE(AudioRecorder::hasDefaultInput()) << "no sound server with an input";
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("microphone.m4a"));
    AudioRecorder recorder(path, {});
    ASSERT_TRUE(recorder.prepare());
    ASSERT_TRUE(recorder.record());
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(recorder.averagePower(0), -160);

    const PcmBuffer tone = test::tone(5.0, 440, 0.5f, 44100, 1);
    QByteArray bytes(reinterpret_cast<const char*>(tone.samples.data()),
        static_cast<qsizetype>(tone.samples.size() * sizeof(float)));
    QBuffer played(&bytes);
    played.open(QIODevice::ReadOnly);
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    QAudioSink sink(QMediaDevices::defaultAudioOutput(), format);
    sink.start(&played);
    // The sound server's null devices take a second or two to deliver. A sine of amplitude 0.5 meters at -9 dB,
    // far above the level meter's floor of -52 dB.
    ASSERT_TRUE(meterReaches(
        recorder, [](double power) { return power > -15; }, 4500));
    QTest::qWait(1000);
    sink.stop();
    EXPECT_TRUE(meterReaches(
        recorder, [](double power) { return power < -52; }, 3000));

    ASSERT_TRUE(recorder.stop());
    EXPECT_FALSE(recorder.isRecording());
    const PcmBuffer sound = decodeAudio(path, AudioFormat{44100, 1});
    EXPECT_GT(loudSamples(sound, 0.25f), 44100 / 2);
    // The tone from just after it was first heard, away from where it starts and stops.
    int64_t heard = 0;
    while (heard < sound.frames() && std::abs(sound.sample(heard, 0)) < 0.25f)
        ++heard;
    const int64_t from = heard + 4410;
    ASSERT_LE(from + 17640, sound.frames());
    const PcmBuffer middle{44100, 1, {sound.samples.begin() + from, sound.samples.begin() + from + 17640}};
    EXPECT_NEAR(test::rms(middle), 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(test::measuredFrequency(middle), 440, 1);
}
