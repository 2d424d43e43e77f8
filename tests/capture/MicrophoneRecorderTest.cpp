#include "capture/MicrophoneRecorder.h"

#include "base/AppInfo.h"
#include "support/AwaitResult.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

MicrophoneTake::Issue::Case failure(const std::function<void()>& work)
{
    try {
        work();
    } catch (const MicrophoneTake::Issue& issue) {
        return issue.kind();
    }
    ADD_FAILURE() << "no microphone issue";
    return MicrophoneTake::Issue::Case::provider;
}

} // namespace

TEST(MicrophoneRecorder, AnIsolatedSessionNeverTouchesTheMicrophone)
{
    ASSERT_TRUE(AppInfo::isolatedSession());
    const auto before = QDir(Scratch::directory()).entryList(QDir::Files);
    EXPECT_EQ(
        failure([] { test::awaitResult(MicrophoneRecorder::authorize()); }), MicrophoneTake::Issue::Case::permission);
    MicrophoneRecorder recorder;
    EXPECT_EQ(failure([&] { recorder.prepare(); }), MicrophoneTake::Issue::Case::permission);
    EXPECT_EQ(recorder.recorder(), nullptr);
    EXPECT_EQ(QDir(Scratch::directory()).entryList(QDir::Files), before);
    EXPECT_STREQ(MicrophoneTake::Issue(MicrophoneTake::Issue::Case::permission).what(),
        "Allow Kestrava in system settings \u2192 Privacy & Security \u2192 Microphone, or turn the mic off.");
}

TEST(MicrophoneRecorder, FinishingWithoutARecorderIsInvalid)
{
    MicrophoneRecorder recorder;
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(failure([&] { test::awaitResult(recorder.finish()); }), MicrophoneTake::Issue::Case::invalid);
    recorder.discard();
    EXPECT_EQ(recorder.recorder(), nullptr);
}
