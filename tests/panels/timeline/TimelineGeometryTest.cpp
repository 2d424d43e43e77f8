#include "panels/timeline/TimelineGeometry.h"

#include "panels/timeline/RulerMarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrava;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

struct ScaleCase {
    const char* name;
    double width;
    double duration;
    double zoom;
    double scale;
    double contentWidth;
};

TEST(TimelineGeometryTest, ScaleFitsTheVideoIntoTheVisibleWidthAtZoomOne)
{
    const ScaleCase cases[] = {
        {"fits", 524, 10, 1, 50, 524},
        {"zoom 2", 524, 10, 2, 100, 1024},
        {"zoom 4", 524, 10, 4, 200, 2024},
        {"narrow canvas lays out 124 points", 80, 10, 1, 10, 124},
        {"zoom 0 is held to 1", 524, 10, 0, 50, 524},
        {"negative zoom is held to 1", 524, 10, -1, 50, 524},
        {"NaN zoom is held to 1", 524, 10, nan, 50, 524},
        {"zoom past 4 is held to 4", 524, 10, 9, 200, 2024},
        {"infinite zoom is held to 4", 524, 10, infinity, 200, 2024},
        {"empty script", 524, 0.1, 1, 5000, 524},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TimelineGeometry geometry(c.width, c.duration, c.zoom);
        EXPECT_DOUBLE_EQ(geometry.scale, c.scale);
        EXPECT_DOUBLE_EQ(geometry.contentWidth(), c.contentWidth);
        EXPECT_TRUE(std::isfinite(geometry.time(112)));
    }
}

TEST(TimelineGeometryTest, TimesSitTwelvePointsIn)
{
    const TimelineGeometry geometry(524, 10, 1);
    EXPECT_DOUBLE_EQ(geometry.x(4), 212);
    EXPECT_DOUBLE_EQ(geometry.x(0), 12);
    EXPECT_DOUBLE_EQ(geometry.time(12), 0);
    EXPECT_DOUBLE_EQ(geometry.time(112), 2);
}

TEST(TimelineGeometryTest, CentringThePlayheadStaysWithinTheContent)
{
    struct Case {
        const char* name;
        double zoom;
        double playhead;
        double offset;
    } const cases[] = {
        {"playhead at 7 s, zoom 2", 2, 7, 450},
        {"playhead at 1 s: target below 0", 2, 1, 0},
        {"playhead at the end: the largest offset", 2, 10, 500},
        {"zoom 1 fits, nothing to scroll", 1, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(TimelineGeometry(524, 10, c.zoom).centredOffset(c.playhead, 524), c.offset);
    }
}

TEST(TimelineGeometryTest, ZoomButtonsStepByHalvesWithinOneToFour)
{
    struct Case {
        double zoom;
        bool in;
        double stepped;
    } const cases[] = {
        {1.2, false, 1},
        {1, false, 1},
        {3.8, true, 4},
        {4, true, 4},
        {2, true, 2.5},
        {2, false, 1.5},
        {nan, true, 1.5},
        {0, false, 1},
        {-1, true, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << (c.in ? " in" : " out"));
        EXPECT_DOUBLE_EQ(TimelineGeometry::steppedZoom(c.zoom, c.in), c.stepped);
    }
}

TEST(TimelineGeometryTest, RowsLineUpWithTheLabelsAndMusicAddsThirtyPoints)
{
    struct Case {
        TrackRow row;
        double y;
        double height;
    } const cases[] = {
        {TrackRow::ruler, 0, 28},
        {TrackRow::scenes, 28, 54},
        {TrackRow::zoom, 86, 28},
        {TrackRow::captions, 118, 26},
        {TrackRow::voice, 148, 42},
        {TrackRow::music, 194, 26},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TimelineGeometry::band(c.row).y, c.y);
        EXPECT_DOUBLE_EQ(TimelineGeometry::band(c.row).height, c.height);
    }
    EXPECT_DOUBLE_EQ(TimelineGeometry::trackHeight(false), 200);
    EXPECT_DOUBLE_EQ(TimelineGeometry::trackHeight(true), 230);
}

// Labels 30 points wide, as "00:00" is at the ruler's size.
double thirty(const QString&)
{
    return 30;
}

TEST(RulerMarksTest, MajorIntervalFollowsTheScale)
{
    struct Case {
        double scale;
        int every;
    } const cases[] = {{100, 1}, {70, 1}, {69.9, 2}, {50, 2}, {34, 2}, {33.9, 5}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(RulerMarks::majorEvery(c.scale), c.every);
    }
}

TEST(RulerMarksTest, LabelsWriteMinutesUnwrapped)
{
    EXPECT_EQ(RulerMarks::label(0), QStringLiteral("00:00"));
    EXPECT_EQ(RulerMarks::label(83), QStringLiteral("01:23"));
    EXPECT_EQ(RulerMarks::label(4500), QStringLiteral("75:00"));
}

TEST(RulerMarksTest, EverySecondIsLabelledAtOneHundredPointsPerSecond)
{
    const auto marks = RulerMarks::of(10.5, 100, 1074, thirty);
    ASSERT_EQ(marks.size(), 11U);
    for (const RulerMark& mark : marks) {
        EXPECT_TRUE(mark.major);
        EXPECT_DOUBLE_EQ(mark.x, mark.second * 100.0);
    }
    EXPECT_EQ(marks.front().label, QStringLiteral("00:00"));
    EXPECT_DOUBLE_EQ(marks.front().labelX, 6);
    EXPECT_EQ(marks.back().label, QStringLiteral("00:10"));
}

TEST(RulerMarksTest, OddSecondsAreMinorAtFiftyPointsPerSecond)
{
    const auto marks = RulerMarks::of(10, 50, 524, thirty);
    ASSERT_EQ(marks.size(), 11U);
    for (const RulerMark& mark : marks) {
        SCOPED_TRACE(mark.second);
        EXPECT_EQ(mark.major, mark.second % 2 == 0);
        if (!mark.major) {
            EXPECT_TRUE(mark.label.isEmpty());
        }
    }
    EXPECT_EQ(marks[4].label, QStringLiteral("00:04"));
}

TEST(RulerMarksTest, CrowdedLabelsAreSkipped)
{
    // 8 points per second: majors every 5 s, 40 points apart, so a 30-point label leaves 10 points: kept. At 7
    // points per second they are 35 apart and every other one is skipped.
    const auto kept = RulerMarks::of(20, 8, 1000, thirty);
    for (int second : {0, 5, 10, 15, 20})
        EXPECT_FALSE(kept[std::size_t(second)].label.isEmpty()) << second;
    const auto crowded = RulerMarks::of(20, 7, 1000, thirty);
    EXPECT_FALSE(crowded[0].label.isEmpty());
    EXPECT_TRUE(crowded[5].label.isEmpty());
    EXPECT_FALSE(crowded[10].label.isEmpty());
    EXPECT_TRUE(crowded[15].label.isEmpty());
}

TEST(RulerMarksTest, ALabelAtTheRightEndGoesLeftOfItsTick)
{
    // 10 s at 100 points per second on a 1024-point ruler: the last label would end at 1036.
    const auto marks = RulerMarks::of(10, 100, 1024, thirty);
    EXPECT_EQ(marks[10].label, QStringLiteral("00:10"));
    EXPECT_DOUBLE_EQ(marks[10].labelX, 1000 - 4 - 30);
    // Without 8 points to the label before it, it is left out.
    const auto close = RulerMarks::of(10, 70, 716, [](const QString&) { return 50.0; });
    EXPECT_TRUE(close[10].label.isEmpty());
}

TEST(RulerMarksTest, AnEmptyScriptShowsOneLabelledTick)
{
    const auto marks = RulerMarks::of(0.1, 5000, 524, thirty);
    ASSERT_EQ(marks.size(), 1U);
    EXPECT_TRUE(marks[0].major);
    EXPECT_EQ(marks[0].label, QStringLiteral("00:00"));
}

} // namespace
