/*
 * Checks the pure rules behind the track views as static functions on plain values, with no
 * window, model or event loop. They cover the limits of a zoom region drag, the number of peak
 * bins read for a recording, the path of bars drawn from those peaks, and the word that is active
 * at a given time. Much of the weight lies on edge values: zero, negative, infinite and NaN
 * lengths, empty lists and times exactly on a limit.
 */
#include "panels/timeline/MicrophoneLane.h"
#include "panels/timeline/VoiceLine.h"
#include "panels/timeline/ZoomRegionBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrava;

namespace {

using Part = ZoomRegionBar::Part;

ZoomRegion region(double start, double end)
{
    ZoomRegion r;
    r.start = start;
    r.end = end;
    return r;
}

TEST(ZoomRegionBar, DragsKeepTheRegionAtLeastThreeTenths)
{
    // `dt` is the drag in seconds, applied to a region from 2 to 4. `start` and `end` are the
    // expected result, so the body case with 1.5 gives 3.5 and 5.5.
    struct Case {
        const char* name;
        Part part;
        double dt, start, end;
    };
    const Case cases[] = {
        {"body moves both ends", Part::body, 1.5, 3.5, 5.5},
        {"body past the end asks for more; the model keeps it inside", Part::body, 20, 22, 24},
        {"leading far left stops at 0", Part::leading, -10, 0, 4},
        {"leading far right stops 0.3 before the end", Part::leading, 10, 3.7, 4},
        {"leading by a little", Part::leading, -0.5, 1.5, 4},
        {"trailing far left stops 0.3 after the start", Part::trailing, -10, 2, 2.3},
        {"trailing beyond the end", Part::trailing, 30, 2, 34},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // The limits are the region's own: an edge stays 0.3 s from the other, so leading stops at
        // 4 - 0.3 = 3.7 and trailing at 2 + 0.3 = 2.3. The length of the video is not known here,
        // which is why 34 is accepted.
        const ZoomRegionBar::Span span = ZoomRegionBar::dragged(item.part, region(2, 4), item.dt);
        EXPECT_DOUBLE_EQ(span.start, item.start);
        EXPECT_DOUBLE_EQ(span.end, item.end);
    }
}

TEST(ZoomRegionBar, TheFactorReadsWithOneDecimal)
{
    EXPECT_EQ(ZoomRegionBar::factorText(1.8), QStringLiteral("1.8×"));
    EXPECT_EQ(ZoomRegionBar::factorText(2), QStringLiteral("2.0×"));
}

TEST(MicrophoneLane, ReadsFortyEightBinsASecondWithinLimits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // At 48 bins a second, 3 s would need 144 and is raised to 256, 10 s gives 480, and 30 minutes
    // would need 86400 and is cut to 60000. NaN and infinity need their own handling because
    // converting them to int is undefined.
    const std::pair<double, int> cases[]
        = {{3, 256}, {10, 480}, {30 * 60, 60000}, {0, 256}, {-4, 256}, {nan, 256}, {inf, 60000}};
    for (const auto& [seconds, bins] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(MicrophoneLane::bins(seconds), bins);
    }
}

TEST(MicrophoneLane, BarsFollowTheKeptAudioAndStayFiniteForEmptyTakesAndPortions)
{
    // 10 s of take in 10 bins: loud in its first second and in its sixth.
    std::vector<float> peaks(10, 0.1f);
    peaks[0] = 1;
    peaks[5] = 1;
    // One box of two portions: source 0 … 1 s, then source 5 … 6 s, played back to back from 2 s.
    MicrophoneLane::Box box;
    box.first = 2;
    box.extent = 2;
    MicrophoneTake::Portion first;
    first.source.start = 0;
    first.source.length = 1;
    first.source.duration = 1;
    first.destination = 2;
    // Source and playback times part here: second 5 of the take plays at 3 s, straight after the
    // first portion. Bars that ignored the portions would read the quiet second 1 of the take
    // instead.
    MicrophoneTake::Portion second = first;
    second.source.start = 5;
    second.destination = 3;
    box.portions = {first, second};

    // Ten bars over 2 s play 0.2 s each: bars 0 to 4 read bin 0 and bars 5 to 9 read bin 5, both
    // at full level.
    const QPainterPath bars = MicrophoneLane::bars(box, peaks, 10, {26, 20});
    // 26 points at a pitch of 2.6 make 10 bars; every one of them plays a loud bin, so reaches the top.
    for (int bar = 0; bar < 10; ++bar)
        EXPECT_TRUE(bars.contains(QPointF(2.6 * bar + 0.8, 1))) << "bar " << bar;
    const QRectF bounds = bars.boundingRect();
    EXPECT_NEAR(bounds.height(), 20, 1e-9) << "loud bins fill the height";
    EXPECT_LT(bounds.right(), 26);

    EXPECT_TRUE(MicrophoneLane::bars(box, peaks, 0, {26, 20}).isEmpty()) << "an empty take draws nothing";
    EXPECT_TRUE(MicrophoneLane::bars(box, {}, 10, {26, 20}).isEmpty()) << "no peaks yet";
    MicrophoneLane::Box still = box;
    // A source length of 0 would turn a position within the portion into a division by zero. The
    // bars have to keep their smallest height of 1.4 instead of becoming NaN.
    still.portions[0].source.duration = 0;
    still.portions[1].source.duration = 0;
    const QRectF flat = MicrophoneLane::bars(still, peaks, 10, {26, 20}).boundingRect();
    EXPECT_TRUE(std::isfinite(flat.height()));
    EXPECT_NEAR(flat.height(), 1.4, 1e-9) << "a portion without source length plays no peak";
}

TEST(SpokenLine, TheActiveWordIsTheLastBegunInsideTheClip)
{
    VoiceClip clip;
    clip.duration = 2;
    clip.words
        = {{QStringLiteral("one"), 0.2, 0.5}, {QStringLiteral("two"), 0.8, 1.2}, {QStringLiteral("three"), 1.5, 2}};
    // Times count from the start of the clip. At 0.9 the words "one" and "two" have begun, so the
    // later one, index 1, is active. The clip's end at 2 still belongs to it.
    EXPECT_EQ(SpokenLine::activeWord(clip, -0.1), std::nullopt) << "before the clip";
    EXPECT_EQ(SpokenLine::activeWord(clip, 0.1), std::nullopt) << "before the first word";
    EXPECT_EQ(SpokenLine::activeWord(clip, 0.9), 1u);
    EXPECT_EQ(SpokenLine::activeWord(clip, 2), 2u) << "exactly at the end";
    EXPECT_EQ(SpokenLine::activeWord(clip, 2.01), std::nullopt) << "after the clip";
    clip.words.clear();
    EXPECT_EQ(SpokenLine::activeWord(clip, 1), std::nullopt) << "no word timings";
}

} // namespace
