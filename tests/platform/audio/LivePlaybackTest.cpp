// Runs beside a private sound server whose default input hears its default output (tests/support/with-pulse.sh):
// the audio engine plays a tone to the real device and the input records what was heard.

#include "base/Clock.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/SinkAudioOutput.h"
#include "platform/media/AudioReader.h"
#include "platform/media/MediaFixtures.h"
#include "support/Eventually.h"
#include "support/TempDir.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace kestrava;

TEST(LivePlayback, TheEnginePlaysATone)
{
    ASSERT_TRUE(SinkAudioOutput::available()) << "no sound server";
    const std::shared_ptr<AudioEngine> engine = AudioEngine::forDefaultOutput(Clock::system());
    ASSERT_TRUE(engine->running());
    // The clock is the sound played, so it moves without any player.
    const double opened = engine->deviceCurrentTime();
    ASSERT_TRUE(test::eventually([&] { return engine->deviceCurrentTime() > opened + 0.2; }));

    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("heard.m4a"));
    AudioRecorder recorder(path, {});
    ASSERT_TRUE(recorder.prepare());
    ASSERT_TRUE(recorder.record());
    // The null devices take a second or two to deliver, so the start of the tone may go unheard.
    AudioPlayer player(engine, test::tone(5, 440, 0.8f));
    player.setVolume(0.5f);
    const double started = player.deviceCurrentTime();
    ASSERT_TRUE(player.play(started + 0.045));
    ASSERT_TRUE(test::eventually([&] { return !player.isPlaying(); }));
    EXPECT_EQ(player.currentTime(), 5.0);
    ASSERT_TRUE(test::eventually([&] { return engine->deviceCurrentTime() > started + 5.5; }));
    ASSERT_TRUE(recorder.stop());

    const PcmBuffer sound = decodeAudio(path, AudioFormat{44100, 1});
    int64_t heard = 0;
    while (heard < sound.frames() && std::abs(sound.sample(heard, 0)) < 0.2f)
        ++heard;
    const int64_t from = heard + 4410;
    ASSERT_LE(from + 44100, sound.frames()) << "the tone was not heard";
    const PcmBuffer middle{44100, 1, {sound.samples.begin() + from, sound.samples.begin() + from + 44100}};
    // Amplitude 0.8 at volume 0.5.
    EXPECT_NEAR(test::rms(middle), 0.4 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(test::measuredFrequency(middle), 440, 1);
}

TEST(LivePlayback, AFadeLowersTheSoundEvenlyOverItsLength)
{
    ASSERT_TRUE(SinkAudioOutput::available()) << "no sound server";
    const std::shared_ptr<AudioEngine> engine = AudioEngine::forDefaultOutput(Clock::system());
    ASSERT_TRUE(engine->running());
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("faded.m4a"));
    AudioRecorder recorder(path, {});
    ASSERT_TRUE(recorder.prepare());
    ASSERT_TRUE(recorder.record());
    AudioPlayer player(engine, test::tone(5, 440, 0.8f));
    ASSERT_TRUE(player.play(player.deviceCurrentTime() + 0.045));
    ASSERT_TRUE(test::eventually([&] { return player.currentTime() > 3; }));
    player.fadeVolume(0, 0.5);
    // The volume reads as the one asked for at once.
    EXPECT_EQ(player.volume(), 0.0f);
    ASSERT_TRUE(test::eventually([&] { return !player.isPlaying(); }));
    const double ended = player.deviceCurrentTime();
    ASSERT_TRUE(test::eventually([&] { return engine->deviceCurrentTime() > ended + 0.5; }));
    ASSERT_TRUE(recorder.stop());

    // Peaks of 10 ms windows: full level (0.8) until the fade, then down to silence over about its length.
    const PcmBuffer sound = decodeAudio(path, AudioFormat{44100, 1});
    std::vector<float> peaks;
    for (int64_t from = 0; from + 441 <= sound.frames(); from += 441) {
        float peak = 0;
        for (int64_t i = from; i < from + 441; ++i)
            peak = std::max(peak, std::abs(sound.sample(i, 0)));
        peaks.push_back(peak);
    }
    const auto loud = std::find_if(peaks.begin(), peaks.end(), [](float p) { return p > 0.7f; });
    ASSERT_NE(loud, peaks.end()) << "the tone was not heard";
    const auto fading = std::find_if(loud, peaks.end(), [](float p) { return p < 0.7f; });
    const auto silent = std::find_if(fading, peaks.end(), [](float p) { return p < 0.05f; });
    ASSERT_NE(silent, peaks.end()) << "the fade did not end in silence";
    EXPECT_GT(fading - loud, 150) << "the tone faded before the fade began";
    // From 7/8 of the level to 1/16 of it is 0.41 s of a 0.5 s fade; a jump would take one window.
    EXPECT_NEAR(double(silent - fading) * 0.01, 0.41, 0.1);
    EXPECT_TRUE(std::all_of(silent, peaks.end(), [](float p) { return p < 0.05f; }));
}

namespace {

// Qt's PulseAudio back end asserts when its connection is torn down by static destructors at exit, after every
// test has run: end the program with the tests' verdict before those run.
class EndBeforeStaticTeardown : public ::testing::Environment {
public:
    void TearDown() override
    {
        std::fflush(nullptr);
        std::_Exit(::testing::UnitTest::GetInstance()->Failed() ? 1 : 0);
    }
};

const auto* const endBeforeStaticTeardown = ::testing::AddGlobalTestEnvironment(new EndBeforeStaticTeardown);

} // namespace
