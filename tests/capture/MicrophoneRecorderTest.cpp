/*
 * Checks that the microphone recorder refuses to work where it must: in an isolated session both
 * authorizing and preparing fail with a permission issue, and finishing without a prepared
 * recorder fails as invalid.
 */
#include "capture/MicrophoneRecorder.h"

#include "MicrophoneFailure.h"
#include "base/AppInfo.h"
#include "support/AwaitResult.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kestrava;

TEST(MicrophoneRecorder, AnIsolatedSessionNeverTouchesTheMicrophone)
{
    ASSERT_TRUE(AppInfo::isolatedSession());
    // Compared again below: a refused prepare must leave no new file in the scratch directory.
    const auto before = QDir(Scratch::directory()).entryList(QDir::Files);
    EXPECT_EQ(test::microphoneFailure([] { test::awaitResult(MicrophoneRecorder::authorize()); }),
        MicrophoneTake::Issue::Case::permission);
    MicrophoneRecorder recorder;
    EXPECT_EQ(test::microphoneFailure([&] { recorder.prepare(); }), MicrophoneTake::Issue::Case::permission);
    EXPECT_EQ(recorder.recorder(), nullptr);
    EXPECT_EQ(QDir(Scratch::directory()).entryList(QDir::Files), before);
    EXPECT_STREQ(MicrophoneTake::Issue(MicrophoneTake::Issue::Case::permission).what(),
        "Allow Kestrava to use the microphone in system settings \u2192 Privacy \u2192 Microphone, or turn the mic "
        "off.");
}

TEST(MicrophoneRecorder, FinishingWithoutARecorderIsInvalid)
{
    MicrophoneRecorder recorder;
    // The second attempt shows that a failed finish does not change how the next one ends.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(test::microphoneFailure([&] { test::awaitResult(recorder.finish()); }),
            MicrophoneTake::Issue::Case::invalid);
    recorder.discard();
    EXPECT_EQ(recorder.recorder(), nullptr);
}
