#include "panels/timeline/SceneAdjustment.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Edge = SceneTrim::Edge;

struct Case {
    const char* name;
    SceneAdjustment::Input input;
    double duration;
    bool retime;
    const char* label;
    // From the scene's start.
    double peek;
};

// 100 points a second; the scene starts at S = 10 s; the playhead rests at 10.2 s (too near the start to snap).
SceneAdjustment::Input drag(Edge edge, double stored, double translation, double anchor = 10.2)
{
    SceneAdjustment::Input input;
    input.edge = edge;
    input.duration = stored;
    input.start = 10;
    input.scale = 100;
    input.fps = 30;
    input.anchor = anchor;
    input.translation = translation;
    return input;
}

SceneAdjustment::Input with(SceneAdjustment::Input input, bool shift, bool alt, std::int64_t fps = 30)
{
    input.shift = shift;
    input.alt = alt;
    input.fps = fps;
    return input;
}

TEST(SceneAdjustment, FollowsTheGripRules)
{
    const double frame = 1.0 / 30;
    const Case cases[] = {
        {"tail out 12 points retimes to 3.10", drag(Edge::tail, 3, 12), 3.10, true, "Retime  3.10 s", 3 - frame},
        {"tail in 73 points trims to 2.25", drag(Edge::tail, 3, -73), 2.25, false, "Trim  2.25 s", 2.25 - frame},
        {"Shift gives whole frames", with(drag(Edge::tail, 3, -73), true, false), 68.0 / 30, false, "Trim  2.27 s",
            68.0 / 30 - frame},
        {"Alt retimes the same length", with(drag(Edge::tail, 3, -73), false, true), 2.25, true, "Retime  2.25 s",
            2.25 - frame},
        {"snaps to the playhead 1.6 points away", drag(Edge::tail, 3, -175, 11.234), 1.234, false, "Trim  1.23 s",
            1.234 - frame},
        {"Shift never snaps", with(drag(Edge::tail, 3, -175, 11.234), true, false), 38.0 / 30, false, "Trim  1.27 s",
            38.0 / 30 - frame},
        {"no snap without shortening", drag(Edge::tail, 3, 0, 12.96), 3, false, "Trim  3.00 s", 3 - frame},
        {"no snap within a frame of the moving edge", drag(Edge::tail, 3, -3, 12.98), 2.95, false, "Trim  2.95 s",
            2.95 - frame},
        {"far in stops at 0.5 s", drag(Edge::tail, 3, -10000), 0.5, false, "Trim  0.50 s", 0.5 - frame},
        {"far out stops at 3600 s", drag(Edge::tail, 3, 1e9), 3600, true, "Retime  3600.00 s", 3 - frame},
        {"head in 100 points trims to 3.00", drag(Edge::head, 4, 100), 3, false, "Trim  3.00 s", 1},
        {"head out retimes", drag(Edge::head, 4, -50), 4.5, true, "Retime  4.50 s", 0},
        {"head snaps to the playhead", drag(Edge::head, 4, 148, 11.5), 2.5, false, "Trim  2.50 s", 1.5},
        {"a frame rate of 0 counts as 1", with(drag(Edge::tail, 3, -73), true, false, 0), 2, false, "Trim  2.00 s", 1},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const SceneAdjustment draft = SceneAdjustment::propose(item.input);
        EXPECT_EQ(draft.edge, item.input.edge);
        EXPECT_DOUBLE_EQ(draft.position, item.input.anchor) << "the playhead from before the drag";
        EXPECT_NEAR(draft.duration, item.duration, 1e-12);
        EXPECT_EQ(draft.retime, item.retime);
        EXPECT_EQ(draft.label().toStdString(), item.label);
        EXPECT_NEAR(draft.peek(item.input.duration, item.input.fps), item.peek, 1e-12);
    }
}

TEST(SceneAdjustment, TheOutlineKeepsTheFixedEdge)
{
    // A 4 s block at 100 points a second is 397 points wide.
    const SceneAdjustment head = SceneAdjustment::propose(drag(Edge::head, 4, 100));
    EXPECT_DOUBLE_EQ(head.extent(397, 100).x, 100);
    EXPECT_DOUBLE_EQ(head.extent(397, 100).width, 297);
    const SceneAdjustment tail = SceneAdjustment::propose(drag(Edge::tail, 4, 60));
    EXPECT_DOUBLE_EQ(tail.extent(397, 100).x, 0);
    EXPECT_DOUBLE_EQ(tail.extent(397, 100).width, 457);
    const SceneAdjustment tiny = SceneAdjustment::propose(drag(Edge::tail, 4, -1000));
    EXPECT_DOUBLE_EQ(tiny.extent(397, 1).width, 8) << "never narrower than 8 points";
}

} // namespace
