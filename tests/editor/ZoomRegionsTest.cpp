// Zoom regions and framing on a recorded project whose default regions are one on the click scene (0.5 to 2 s)
// and one over the zoom scene (4 to 6 s, scale 1.8).

#include "RecordedProject.h"
#include "render/CursorTrack.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The step must have a region, because the result of find_if is dereferenced with no check against
// end; the first match wins. The reference points into the model's own list, so tests that edit
// afterwards keep a copy or just the id.
const ZoomRegion& regionOf(const VudovaModel& model, const QUuid& step)
{
    const auto& regions = model.regions();
    return *std::find_if(regions.begin(), regions.end(), [&](const ZoomRegion& region) { return region.stepID == step; });
}

// Scene 1 runs from 2 to 4 s and has no default region, so the new one takes the scene's full
// span, the centre of the page as focus and no fixed scale.
TEST(ZoomRegions, AddingAZoomFramesANewManualRegionOverTheScene)
{
    RecordedProject project;
    // Zoom off and live mode are set first so the later checks prove that addZoom itself turns
    // zoom on and returns to review.
    project->editSettings([](VudovaSettings& settings) { settings.zoomEnabled = false; });
    project->setMode(EditorMode::live);
    project->selectStep(project.step(1));
    // Taken after the setup calls, so the comparison following the undo covers the add alone.
    const Json before = project.document();
    project->addZoom();

    EXPECT_EQ(project->history().undoCount(), 1u);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Add Zoom"));
    ASSERT_EQ(project->regions().size(), 3u);
    const ZoomRegion& added = project->regions().back();
    EXPECT_EQ(added.stepID, project.step(1));
    EXPECT_EQ(added.start, 2);
    EXPECT_EQ(added.end, 4);
    EXPECT_EQ(added.scale, std::nullopt);
    EXPECT_EQ(added.focus, QPointF(0.5, 0.5));
    EXPECT_EQ(added.manualFocus, true);
    EXPECT_TRUE(project->settings().zoomEnabled);
    EXPECT_TRUE(project->inspectorOpen());
    EXPECT_EQ(project->mode(), EditorMode::review);
    // The playhead goes 62 % of the way into the region: 2 + 0.62 × 2 = 3.24 s.
    EXPECT_DOUBLE_EQ(project->playhead(), 2 + 0.62 * 2);
    EXPECT_EQ(project->framingRegionID(), added.id);
    EXPECT_EQ(project->editingFrame(), added);

    // Passing false undoes. The reference held in added points into the region list, so it must
    // not be read after this call.
    project->performHistory(false);
    EXPECT_EQ(project.document(), before);
}

// A scene holds on to the region it has: addZoom opens it for framing instead of stacking a second
// one, and since nothing in the document changes, no undo step appears. The playhead goes to 4 +
// 1.24 = 5.24 s.
TEST(ZoomRegions, AddingOnASceneWithARegionFramesThatRegion)
{
    RecordedProject project;
    project->selectStep(project.step(2));
    project->addZoom();
    EXPECT_EQ(project->history().undoCount(), 0u);
    EXPECT_EQ(project->regions().size(), 2u);
    EXPECT_EQ(project->framingRegionID(), regionOf(*project, project.step(2)).id);
    EXPECT_DOUBLE_EQ(project->playhead(), 4 + 0.62 * 2);
}

TEST(ZoomRegions, FramingShowsOnlyWhileTheStageCanEditIt)
{
    struct Case {
        const char* name;
        std::function<void(VudovaModel&)> change;
    };
    // Each entry makes one change that has to hide the frame. Playing and the lock are forced
    // through the test seam, where a file status text stands for the locked state; the rest go
    // through the model's public calls.
    const std::vector<Case> cases{
        {"inspector closed",
            [](VudovaModel& m) {
                // Closing must end the framing and not merely hide it, so the inspector is open
                // again when the frame is checked.
                m.setInspectorOpen(false);
                m.setInspectorOpen(true);
            }},
        {"focus mode", [](VudovaModel& m) { m.setFocusMode(true); }},
        {"playing", [](VudovaModel& m) { seam(m).setIsPlaying(true); }},
        {"locked", [](VudovaModel& m) { seam(m).setFileStatus(QStringLiteral("Saving…")); }},
        {"export shown", [](VudovaModel& m) { m.setShowExport(true); }},
        {"zoom off", [](VudovaModel& m) { m.editSettings([](VudovaSettings& s) { s.zoomEnabled = false; }); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        RecordedProject project;
        // A copy, since the change applied below may touch the region list while this value is
        // still in use.
        const ZoomRegion region = regionOf(*project, project.step(2));
        project->beginFraming(region);
        // Proves the frame was showing first; without this, the empty result at the end could pass
        // for the wrong reason.
        ASSERT_EQ(project->editingFrame(), region);
        item.change(*project);
        EXPECT_EQ(project->editingFrame(), std::nullopt);
    }
}

TEST(ZoomRegions, TheSelectedRegionIsTheFramedOneThenTheOneUnderThePlayheadThenTheScenes)
{
    RecordedProject project;
    const ZoomRegion click = regionOf(*project, project.step(0));
    const ZoomRegion zoom = regionOf(*project, project.step(2));
    // 1 s lies inside the click region, which covers 0.5 to 2 s.
    project->seek(1);
    EXPECT_EQ(project->selectedRegion(), click);
    project->seek(0.2); // the click scene, before its region starts
    EXPECT_EQ(project->selectedRegion(), click);
    // 3 s falls in scene 1, which has no region, so neither the playhead nor the scene offers one.
    project->seek(3);
    EXPECT_EQ(project->selectedRegion(), std::nullopt);
    project->beginFraming(zoom);
    // The click region moves under the playhead too and comes first in the list; the framed one still wins.
    project->updateRegion(click.id, 5, 6);
    // The click region now starts at 5 s, later than the zoom region's 4 s, yet remains first:
    // moving a region does not re-sort the list. Other tests rely on this order when they use
    // front() and back().
    EXPECT_EQ(project->regions().front().start, 5);
    EXPECT_EQ(project->selectedRegion(), zoom);
}

// Scales are held between 1.1 and 4: 0.8 is stored as 1.1 and 9 as 4. An empty scale means
// automatic and is stored as it is.
TEST(ZoomRegions, ScalesAreClampedAndRepeatsRecordNothing)
{
    struct Case {
        std::optional<double> scale;
        std::optional<double> stored;
    };
    RecordedProject project;
    const QUuid id = regionOf(*project, project.step(0)).id;
    std::size_t steps = 0;
    for (const Case& item : {Case{0.8, 1.1}, Case{9, 4.0}, Case{std::nullopt, std::nullopt}, Case{2.5, 2.5}}) {
        // A second passes before each change so that it is not merged with the previous one; quick
        // edits in a row share a single undo step.
        project.clock.advance(1);
        project->setZoom(id, item.scale);
        EXPECT_EQ(project->regions().front().scale, item.stored);
        EXPECT_EQ(project->history().undoCount(), ++steps);
        EXPECT_EQ(project->history().undoName(), QStringLiteral("Change Zoom"));
        // Time moves on again so the unchanged count can only come from the repeat being
        // recognised. For 9 the comparison has to use the clamped value, as the region already
        // holds 4.
        project.clock.advance(1);
        project->setZoom(id, item.scale);
        EXPECT_EQ(project->history().undoCount(), steps);
    }
}

TEST(ZoomRegions, AFocusDragIsOneStepAndStaysInsideThePage)
{
    RecordedProject project;
    const QUuid id = regionOf(*project, project.step(2)).id;
    // Twenty moves 0.05 s apart form one drag. The last one asks for (1.64, -0.64), which is
    // clamped to the page corner (1, 0).
    for (int i = 0; i < 20; ++i) {
        project->focusZoom(id, {0.5 + 0.06 * i, 0.5 - 0.06 * i});
        project.clock.advance(0.05);
    }
    // A coordinate that is not a number is ignored: the focus stays at (1, 0) and no step is
    // added.
    project->focusZoom(id, {NAN, 0.5});
    EXPECT_EQ(project->history().undoCount(), 1u);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Reframe Zoom"));
    EXPECT_EQ(project->regions().back().focus, QPointF(1, 0));
    EXPECT_EQ(project->regions().back().manualFocus, true);
    // After a second a real change would open a new step, but (3, -1) clamps to the stored (1, 0),
    // so nothing is recorded.
    project.clock.advance(1);
    project->focusZoom(id, {3, -1});
    EXPECT_EQ(project->history().undoCount(), 1u);
}

TEST(ZoomRegions, MovedRegionsStayInsideTheVideoAndLastAtLeastAThirdOfASecond)
{
    struct Case {
        double start;
        double end;
        double newStart;
        double newEnd;
    };
    // The video lasts 8 s. A span under 0.3 s grows at its end, 7.5–7.6 to 7.5–7.8. A span that
    // sticks out is shifted with its length kept, -2–1 to 0–3 and 6–10 to 4–8, and one longer than
    // the video becomes 0–8.
    for (const Case& item : {Case{7.5, 7.6, 7.5, 7.8}, Case{-2, 1, 0, 3}, Case{6, 10, 4, 8}, Case{1, 20, 0, 8}}) {
        SCOPED_TRACE(item.start);
        RecordedProject project;
        const QUuid id = regionOf(*project, project.step(0)).id;
        project->updateRegion(id, item.start, item.end);
        EXPECT_NEAR(project->regions().front().start, item.newStart, 1e-9);
        EXPECT_NEAR(project->regions().front().end, item.newEnd, 1e-9);
        EXPECT_EQ(project->history().undoName(), QStringLiteral("Move Zoom"));
    }
    RecordedProject project;
    const QUuid id = regionOf(*project, project.step(0)).id;
    for (int i = 0; i < 10; ++i) {
        // Ten moves 0.1 s apart count as one drag and leave one undo step.
        project->updateRegion(id, 1 + 0.1 * i, 2 + 0.1 * i);
        project.clock.advance(0.1);
    }
    EXPECT_EQ(project->history().undoCount(), 1u);
}

TEST(ZoomRegions, ResettingTakesTheClickOrTheCursorAndTheAutomaticScale)
{
    RecordedProject project;
    const QUuid click = regionOf(*project, project.step(0)).id;
    const QUuid zoom = regionOf(*project, project.step(2)).id;
    // Both regions first get a manual scale and focus, so the reset has something to replace.
    for (const QUuid& id : {click, zoom}) {
        project->setZoom(id, 3);
        project->focusZoom(id, {0.9, 0.9});
    }
    project->resetFraming(click);
    const ZoomRegion& clicked = project->regions().front();
    // The recorded click is in page pixels and the focus is a fraction of the page, hence the
    // division by the 1440 × 810 page size.
    EXPECT_EQ(clicked.focus, QPointF(RecordedProject::clickPoint.x() / 1440, RecordedProject::clickPoint.y() / 810));
    EXPECT_EQ(clicked.scale, std::nullopt);
    // The manual mark is cleared to empty, not set to false.
    EXPECT_EQ(clicked.manualFocus, std::nullopt);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Restore Auto Zoom"));

    project->resetFraming(zoom);
    // This scene has no click to aim at, so the expected focus is the cursor's place at 4.65 s,
    // 0.65 s after the region starts. The project's own smoothing setting must be passed, or the
    // two paths would differ.
    const std::optional<QPointF> cursor
        = CursorTrack(project->recording()->events).position(4.65, project->settings().smoothFollow);
    ASSERT_TRUE(cursor);
    const ZoomRegion& followed = project->regions().back();
    EXPECT_NEAR(followed.focus.x(), cursor->x() / 1440, 1e-12);
    EXPECT_NEAR(followed.focus.y(), cursor->y() / 810, 1e-12);
    EXPECT_EQ(followed.scale, std::nullopt);
}

TEST(ZoomRegions, AimingLeavesHandPlacedRegionsAlone)
{
    RecordedProject project;
    const QUuid zoom = regionOf(*project, project.step(2)).id;
    // Focusing by hand sets the manual mark, which is what makes aim skip this region. The click
    // region carries no mark and takes its new focus.
    project->focusZoom(zoom, {0.1, 0.1});
    project->aim({{project.step(0), {0.3, 0.7}}, {project.step(2), {0.8, 0.8}}});
    EXPECT_EQ(project->regions().front().focus, QPointF(0.3, 0.7));
    EXPECT_EQ(project->regions().back().focus, QPointF(0.1, 0.1));
    // The one step belongs to focusZoom; aim records none.
    EXPECT_EQ(project->history().undoCount(), 1u);
}

TEST(ZoomRegions, RemovingEndsFramingAndUnknownRegionsOrTheGateChangeNothing)
{
    RecordedProject project;
    // Copied because the id is still needed after the region has left the list.
    const ZoomRegion zoom = regionOf(*project, project.step(2));
    project->beginFraming(zoom);
    const Json before = project.document();
    const QUuid unknown = QUuid::createUuid();
    project->removeZoom(unknown);
    project->setZoom(unknown, 2);
    project->focusZoom(unknown, {0.2, 0.2});
    project->resetFraming(unknown);
    project->updateRegion(unknown, 1, 2);
    EXPECT_EQ(project.document(), before);
    EXPECT_EQ(project->history().undoCount(), 0u);

    // With a file status set, edits to a region that does exist must be refused as well.
    seam(*project).setFileStatus(QStringLiteral("Saving…"));
    project->removeZoom(zoom.id);
    project->setZoom(zoom.id, 2);
    project->updateRegion(zoom.id, 1, 2);
    project->addZoom();
    EXPECT_EQ(project.document(), before);
    // Clearing the status lifts the gate, so the removal below goes through.
    seam(*project).setFileStatus(std::nullopt);

    project->removeZoom(zoom.id);
    EXPECT_EQ(project->regions().size(), 1u);
    // The removed region was the framed one, so its id must not linger as the framing target.
    EXPECT_EQ(project->framingRegionID(), std::nullopt);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Remove Zoom"));
}

TEST(ZoomRegions, TheApertureFollowsTheSizingAndTheRecordingsShape)
{
    RecordedProject project;
    EXPECT_EQ(project->aperture(), QSizeF(1, 1));
    // A portrait page shown at full width fits only part of its height. For a 16:9 frame that part
    // would be (450 / 800) / (16 / 9), about 0.32.
    seam(*project).editRecording([](std::optional<Recording>& take) { take->viewport = {450, 800}; });
    const QSizeF follow = project->aperture();
    EXPECT_DOUBLE_EQ(follow.width(), 1);
    EXPECT_LT(follow.height(), 0.5);
    // Fit shows the whole page whatever its shape, so the aperture is full again.
    project->editSettings([](VudovaSettings& settings) { settings.sizing = FrameSizing::fit; });
    EXPECT_EQ(project->aperture(), QSizeF(1, 1));
}

TEST(ZoomRegions, StoryboardPicturesAreCroppedToWhatTheCameraShows)
{
    RecordedProject project;
    // Red on the left half, blue on the right.
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 160; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    // No camera change: zoom off and the script's own shape.
    project->editSettings([](VudovaSettings& settings) { settings.zoomEnabled = false; });
    const std::vector<QImage> same = project->storyboardFrames({picture}, project.step(2), true);
    ASSERT_EQ(same.size(), 1u);
    // Equal cache keys mean the very same image data came back, with no crop or copy made.
    EXPECT_EQ(same[0].cacheKey(), picture.cacheKey());
    project->editSettings([](VudovaSettings& settings) { settings.zoomEnabled = true; });
    // A step that does not exist leaves the picture untouched even with zoom on.
    EXPECT_EQ(project->storyboardFrames({picture}, QUuid::createUuid(), true)[0].cacheKey(), picture.cacheKey());

    // A scale-2 hand-framed zoom near the left edge: the camera moves in over the scene's first half and
    // holds at half the picture, pushed back inside it at the left.
    const QUuid zoom = regionOf(*project, project.step(2)).id;
    project->setZoom(zoom, 2);
    project->focusZoom(zoom, {0.05, 0.5});
    const std::vector<QImage> strip = project->storyboardFrames({picture, picture}, project.step(2), false);
    ASSERT_EQ(strip.size(), 2u);
    // The first picture falls while the camera is still moving in, so its crop is wider than the
    // final 320 / 2 = 160 pixels.
    EXPECT_GT(strip[0].width(), 160);
    EXPECT_LT(strip[0].width(), 200);
    EXPECT_NEAR(strip[1].width(), 160, 2);
    EXPECT_NEAR(strip[1].height(), 90, 2);
    // The focus sits at 0.05 × 320 = 16 pixels, so a 160-pixel crop centred there would start at
    // -64. It is pushed to 0 instead, and its left edge shows red.
    for (const QImage& crop : strip)
        EXPECT_EQ(crop.pixel(0, crop.height() / 2), qRgb(255, 0, 0));
}

} // namespace
