/*
 * Drives a recording clock from a hand-moved host clock that begins at 100, and checks that it
 * starts paused at 0 and counts just the spans in which it runs.
 */
#include "capture/RecordingClock.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

TEST(RecordingClock, StandsStillWhilePausedAndGoesOnFromWhereItStopped)
{
    VirtualClock host(100);
    RecordingClock clock(host);
    host.advance(3);
    EXPECT_EQ(clock.now(), 0);
    EXPECT_TRUE(clock.isPaused());

    clock.resume();
    host.advance(4);
    EXPECT_EQ(clock.now(), 4);
    clock.pause();
    clock.pause();
    host.advance(10);
    EXPECT_EQ(clock.now(), 4);
    EXPECT_EQ(clock.accumulated(), 4);

    clock.resume();
    host.advance(1);
    clock.resume(); // already running: changes nothing
    host.advance(1);
    // 4 from the first run, then 1 + 1 from the second.
    EXPECT_EQ(clock.now(), 6);
    EXPECT_FALSE(clock.isPaused());
}

} // namespace
