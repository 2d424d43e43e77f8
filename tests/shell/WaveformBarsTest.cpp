#include "shell/kit/WaveformBars.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

TEST(WaveformBars, AsksForSeventyTwoLevelsASecondWithinTheirBounds)
{
    const std::pair<double, int> cases[]
        = {{60, 4320}, {5, 512}, {0.5, 512}, {7.2, 518}, {600, 30000}, {605, 30000}, {-1, 512}, {NAN, 512}};
    for (const auto& [seconds, bins] : cases)
        EXPECT_EQ(WaveformBars::binCount(seconds), bins) << seconds;
}

TEST(WaveformBars, SpacesAtMostFourThousandBarsAtLeastTwoPointSixApart)
{
    struct Case {
        double width;
        double step;
        int count;
    } const cases[] = {{120, 2.6, 46}, {20000, 5, 4000}, {10400, 2.6, 4000}, {1, 2.6, 1}, {0, 2.6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const WaveformBars::Spacing spacing = WaveformBars::spacing(c.width);
        EXPECT_DOUBLE_EQ(spacing.step, c.step);
        EXPECT_EQ(spacing.count, c.count);
    }
    const std::vector<float> loud(512, 1.0F);
    const std::vector<QRectF> bars = WaveformBars::bars(loud, {120, 40}, 10, 10);
    ASSERT_EQ(bars.size(), 46u);
    EXPECT_DOUBLE_EQ(bars[1].left() - bars[0].left(), 2.6);
    EXPECT_DOUBLE_EQ(bars[0].width(), 1.65);
    EXPECT_EQ(WaveformBars::bars(loud, {20000, 40}, 10, 10).size(), 4000u);
}

TEST(WaveformBars, LoopsShortMusicFromTheEndOfItsCrossfade)
{
    struct Case {
        double music;
        double video;
        double time;
        double heard;
    } const cases[] = {
        // Thirty seconds in a 45-second video: the second pass starts 0.35 s in.
        {30, 45, 29.9, 29.9},
        {30, 45, 30, 0.35},
        {30, 45, 40, 10.35},
        // One second in ten: a quarter-second overlap, passes of 0.75 s.
        {1, 10, 1, 0.25},
        {1, 10, 1.5, 0.75},
        {1, 10, 1.75, 0.25},
        // Less than 0.1 s short: no overlap, the very start again.
        {44.95, 45, 44.96, 0.01},
        // Longer than the video: its first 45 seconds once.
        {90, 45, 44, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << " in " << c.video << " at " << c.time);
        EXPECT_NEAR(WaveformBars::musicTime(c.time, c.music, c.video), c.heard, 1e-9);
    }
    EXPECT_DOUBLE_EQ(WaveformBars::overlap(1, 10), 0.25);
    EXPECT_DOUBLE_EQ(WaveformBars::overlap(30, 45), 0.35);
    EXPECT_DOUBLE_EQ(WaveformBars::overlap(44.95, 45), 0);
}

TEST(WaveformBars, DrawsLevelsCentredAndSilenceAsLowBars)
{
    // Two levels over a 2-second track in a 2-second video: the left half loud, the right half silent.
    const std::vector<QRectF> bars = WaveformBars::bars({1.0F, 0.0F}, {26, 40}, 2, 2);
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_DOUBLE_EQ(bars[0].height(), 36);
    EXPECT_DOUBLE_EQ(bars[0].top(), 2);
    EXPECT_DOUBLE_EQ(bars[9].height(), 1.5);
    EXPECT_DOUBLE_EQ(bars[9].center().y(), 20);
    EXPECT_TRUE(WaveformBars::bars({}, {26, 40}, 2, 2).empty()) << "no levels, no bars";
    EXPECT_TRUE(WaveformBars::bars({1.0F}, {0, 40}, 2, 2).empty()) << "no width, no bars";
    EXPECT_EQ(WaveformBars::path(bars).boundingRect().left(), 0);
}
