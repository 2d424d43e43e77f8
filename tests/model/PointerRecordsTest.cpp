/*
 * Checks how recorded pointer events, zoom regions and whole captures are read from JSON and
 * written back. Points are stored as [x, y] pairs, and optional values have to stay distinct from
 * set ones through a round trip.
 */
#include "JsonTesting.h"
#include "model/InteractionEvent.h"
#include "model/SourceCapture.h"
#include "model/ZoomRegion.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

TEST(InteractionEvents, OptionalRectangle)
{
    const auto event = read<InteractionEvent>(R"({"timestamp":1.25,"cursorPoint":[10,20.5],"clicked":true})");
    EXPECT_EQ(event.cursorPoint, QPointF(10, 20.5));
    EXPECT_FALSE(event.targetRect);
    // The whole number 10 comes back as 10.0, and the missing rectangle leaves no key.
    EXPECT_EQ(encodeJson(event).dump(), R"({"timestamp":1.25,"cursorPoint":[10.0,20.5],"clicked":true})");

    const auto withRect
        = read<InteractionEvent>(R"({"timestamp":0,"cursorPoint":[1,2],"clicked":false,"targetRect":[[3,4],[50,60]]})");
    // The second pair is width and height, not the opposite corner.
    EXPECT_EQ(withRect.targetRect, QRectF(3, 4, 50, 60));
    EXPECT_EQ(roundTrip(withRect), withRect);
    EXPECT_NE(withRect, event);
}

TEST(ZoomRegions, StoredAsTheyAre)
{
    // The end lies before the start and the focus outside 0 to 1 on purpose: reading neither
    // corrects nor refuses them.
    const std::string base
        = R"({"id":"0E2A4F7C-1111-4A4A-9B9B-000000000001","stepID":"0E2A4F7C-1111-4A4A-9B9B-000000000002",)"
          R"("start":1,"end":0.5,"focus":[1.5,-0.2])";
    const auto region = read<ZoomRegion>(base + "}");
    EXPECT_FALSE(region.scale);
    EXPECT_FALSE(region.manualFocus);
    EXPECT_EQ(region.focus, QPointF(1.5, -0.2));
    EXPECT_DOUBLE_EQ(region.end, 0.5);
    const auto written = encodeJson(region);
    EXPECT_FALSE(written.contains("scale"));
    EXPECT_FALSE(written.contains("manualFocus"));

    const auto manual = read<ZoomRegion>(base + R"(,"manualFocus":false,"scale":2.5})");
    // A stored false differs from an absent flag, so it has to be written out and has to count in
    // comparisons.
    EXPECT_EQ(encodeJson(manual)["manualFocus"], false);
    EXPECT_NE(manual.manualFocus, region.manualFocus);
    auto onlyFlag = region;
    onlyFlag.manualFocus = false;
    EXPECT_NE(onlyFlag, region);
    EXPECT_EQ(roundTrip(manual), manual);

    EXPECT_NE(
        readError<ZoomRegion>(
            R"({"id":"0E2A4F7C-1111-4A4A-9B9B-000000000001","stepID":"0E2A4F7C-1111-4A4A-9B9B-000000000002","start":1,"end":2,"focus":{"x":0.5,"y":0.5}})"),
        "");
    EXPECT_NE(
        readError<ZoomRegion>(
            R"({"id":"not-a-uuid","stepID":"0E2A4F7C-1111-4A4A-9B9B-000000000002","start":1,"end":2,"focus":[0,0]})"),
        "");
}

TEST(SourceCaptures, NullFocusEntries)
{
    const auto capture = read<SourceCapture>(
        R"({"events":[{"timestamp":0.5,"cursorPoint":[1,1],"clicked":false}],"focus":[[0.25,0.75],null,[1,0]]})");
    ASSERT_EQ(capture.focus.size(), 3u);
    EXPECT_EQ(capture.focus[0], QPointF(0.25, 0.75));
    // A null entry keeps its place in the list, so the entries after it do not shift, and it is
    // written back as null.
    EXPECT_FALSE(capture.focus[1]);
    EXPECT_EQ(encodeJson(capture)["focus"][1], nullptr);
    EXPECT_EQ(roundTrip(capture), capture);
    EXPECT_NE(readError<SourceCapture>(R"({"events":[]})"), "");
    // An empty object is not taken for an empty list.
    EXPECT_NE(readError<SourceCapture>(R"({"events":[],"focus":{}})"), "");
}

} // namespace
