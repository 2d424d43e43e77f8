/*
 * Checks how recorded pointer samples become a drawn pointer: its position over time, click
 * ripples, the shrink on a press and the click nearest to a moment. Short tracks pin exact curve
 * and timing values, while a longer path is compared with reference rules at three smoothing
 * strengths. Raw interpolation and smoothed position can be queried separately, which shows where
 * smoothing leaves the path alone.
 */
#include "render/CursorTrack.h"
#include "PointerPaths.h"
#include "TrackReference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrava {
namespace {

TEST(CursorTrackTest, EmptyTrackHasNoPointerRipplesOrClicks)
{
    const CursorTrack track;
    EXPECT_FALSE(track.position(1, 0.8));
    EXPECT_TRUE(track.ripples(1).empty());
    EXPECT_EQ(track.pressScale(1), 1);
    EXPECT_FALSE(track.nearestClick(1, 10));
}

TEST(CursorTrackTest, HoldsTheEndSamplesOutsideTheRecording)
{
    const CursorTrack track({sample(1, {10, 20}), sample(2, {30, 40})});
    EXPECT_EQ(track.position(0.2, 1), QPointF(10, 20));
    EXPECT_EQ(track.position(5, 1), QPointF(30, 40));
}

TEST(CursorTrackTest, ShortSegmentsAreLinearAndLongOnesCurve)
{
    const CursorTrack quick({sample(0, {0, 0}), sample(0.04, {40, 0})});
    EXPECT_EQ(quick.interpolated(0.02, 1), QPointF(20, 0));

    // A 200 ms segment at full smoothing: eased along and bowed sideways.
    const CursorTrack slow({sample(0, {0, 0}), sample(0.2, {100, 0})});
    // 0.05 s of 0.2 s is a quarter: 6 × 0.25⁵ − 15 × 0.25⁴ + 10 × 0.25³.
    const double a = 0.103515625; // smootherstep(0.25)
    const QPointF p = *slow.interpolated(0.05, 1);
    EXPECT_DOUBLE_EQ(p.x(), 100 * a);
    // The bow peaks at 6 % of the segment's length and is zero at both ends, where the sine is
    // zero.
    EXPECT_DOUBLE_EQ(p.y(), 100 * std::sin(M_PI * a) * 0.06);
    // Half smoothing at 110 ms.
    const CursorTrack middling({sample(0, {0, 0}), sample(0.11, {100, 0})});
    const double s = 0.5;
    // Halfway along, eased and linear progress are both 0.5, so only the bow shows the half
    // strength: 100 × 0.5 × 0.06 = 3.
    const double eased = 0.5 + s * (0.5 - 0.5);
    EXPECT_DOUBLE_EQ(middling.interpolated(0.055, 1)->x(), 100 * eased);
    EXPECT_DOUBLE_EQ(middling.interpolated(0.055, 1)->y(), 100 * s * 0.06);
}

TEST(CursorTrackTest, SmoothedPositionFollowsTheWeightedWindow)
{
    const std::vector<InteractionEvent> path = wavyPath();
    const CursorTrack track(path);
    // Every 10 ms over the path (its clicks included), at no, some and full smoothing, against the reference rules.
    for (int i = 0; i <= 360; ++i) {
        const double t = i * 0.01;
        for (const double smooth : {0.0, 0.8, 1.0}) {
            const auto p = track.position(t, smooth);
            ASSERT_TRUE(p);
            const QPointF expected = reference::position(path, t, smooth);
            EXPECT_NEAR(p->x(), expected.x(), 1e-9) << t << " " << smooth;
            EXPECT_NEAR(p->y(), expected.y(), 1e-9) << t << " " << smooth;
        }
    }
    // At a click the pointer stays sharp: the sample itself.
    EXPECT_EQ(track.position(10 * 0.09, 0.8), path[10].cursorPoint);
    // Elsewhere the window moves it off the raw path.
    EXPECT_NE(track.position(0.93, 0.8), track.position(0.93, 0));
}

TEST(CursorTrackTest, LargeDeviationsAreNotSmoothed)
{
    // A jump of 300 points between dense samples: the window mean is far from the raw path.
    std::vector<InteractionEvent> events;
    // The jump lies between the samples at 0.10 and 0.12, so the query at 0.1 stands right before
    // it.
    for (int i = 0; i < 12; ++i)
        events.push_back(sample(i * 0.02, {i < 6 ? 0.0 : 300.0, 0}));
    const CursorTrack track(events);
    EXPECT_EQ(track.position(0.1, 1), track.interpolated(0.1, 1));
}

TEST(CursorTrackTest, RipplesLiveSixTenthsOfASecond)
{
    const CursorTrack track({sample(0.5, {1, 1}), sample(1, {5, 6}, true), sample(1.2, {7, 8}, true)});
    EXPECT_EQ(track.ripples(1), (std::vector<CursorTrack::Ripple>{{{5, 6}, 0}}));
    const auto both = track.ripples(1.3);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_DOUBLE_EQ(both[0].progress, 0.3 / 0.6);
    EXPECT_EQ(both[1].point, QPointF(7, 8));
    // The first ripple has used up its 0.6 s and is gone; the one from 1.2 is 0.4 s old.
    EXPECT_EQ(track.ripples(1.6).size(), 1u);
    EXPECT_TRUE(track.ripples(0.99).empty());
}

TEST(CursorTrackTest, PressScaleShrinksAroundAClick)
{
    const CursorTrack track({sample(0, {0, 0}), sample(1, {0, 0}, true), sample(3, {0, 0})});
    EXPECT_DOUBLE_EQ(track.pressScale(1), 0.86);
    // Half of the 0.12 s reach leaves half of the 0.14 dip: 1 − 0.07 = 0.93.
    EXPECT_DOUBLE_EQ(track.pressScale(1.06), 0.93);
    EXPECT_DOUBLE_EQ(track.pressScale(0.94), 0.93);
    EXPECT_EQ(track.pressScale(1.12), 1);
    EXPECT_EQ(track.pressScale(0.88), 1);
}

TEST(CursorTrackTest, NearestClickPrefersTheEarlierOfEqualDistances)
{
    const CursorTrack track({sample(0.8, {1, 0}, true), sample(1.0, {2, 0}), sample(1.2, {3, 0}, true)});
    // Both clicks are 0.2 s away; the sample at exactly 1.0 is no click and does not count.
    EXPECT_EQ(track.nearestClick(1.0, 0.5)->cursorPoint, QPointF(1, 0));
    EXPECT_EQ(track.nearestClick(1.05, 0.5)->cursorPoint, QPointF(3, 0));
    EXPECT_FALSE(track.nearestClick(1.0, 0.1));
}

} // namespace
} // namespace kestrava
