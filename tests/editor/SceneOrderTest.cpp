// Moving, duplicating, adding and deleting scenes on a recorded project, and what follows the scenes.

#include "RecordedProject.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Returns the ids by value in playing order, so a list taken before an edit can be compared with
// the script after it.
std::vector<QUuid> ids(const DemoScript& script)
{
    std::vector<QUuid> all;
    for (const DemoStep& step : script.steps)
        all.push_back(step.id);
    return all;
}

TEST(SceneOrder, RefusedMovesChangeNothing)
{
    RecordedProject project;
    const Json before = project.document();
    // Index 1 is the scene's own place, -1 and 99 lie outside, and 4 is the first index past the
    // four scenes.
    for (const int index : {1, -1, 4, 99}) {
        SCOPED_TRACE(index);
        project->moveStep(project.step(1), index);
        // Here the index is valid and the id is unknown, so it is the id that refuses the move.
        project->moveStep(QUuid::createUuid(), 0);
        EXPECT_EQ(project.document(), before);
        EXPECT_EQ(project->history().undoCount(), 0u);
    }
}

TEST(SceneOrder, AMovedSceneTakesItsFootageRegionsAndClipAlong)
{
    RecordedProject project;
    const std::vector<QUuid> before = ids(project->script());
    const Json document = project.document();
    // Copied, because the move changes the regions in place and the old start is needed for the
    // comparison.
    const ZoomRegion clickRegion = project->regions().front();
    // The index counts in the finished order: moving the first of A B C D to 3 gives B C D A.
    project->moveStep(before[0], 3);
    EXPECT_EQ(ids(project->script()), (std::vector<QUuid>{before[1], before[2], before[3], before[0]}));
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Move Scene"));
    EXPECT_EQ(project->selectedStepID(), before[0]);
    // The playhead follows the moved scene, which now starts after three scenes of 2 seconds.
    EXPECT_DOUBLE_EQ(project->playhead(), 6);
    // The scene now playing last shows the first two seconds of the take.
    const Recording& take = *project->recording();
    ASSERT_EQ(take.slices.size(), 4u);
    EXPECT_DOUBLE_EQ(take.slices[3].start, 0);
    EXPECT_DOUBLE_EQ(take.slices[0].start, 2);
    // Looked up by id, since the region's place in the list may change with the move.
    const auto moved = std::find_if(project->regions().begin(), project->regions().end(),
        [&](const ZoomRegion& region) { return region.id == clickRegion.id; });
    ASSERT_NE(moved, project->regions().end());
    // The scene went from 0 to 6 seconds, and the region keeps its offset within the scene.
    EXPECT_DOUBLE_EQ(moved->start, clickRegion.start + 6);
    EXPECT_EQ(project->voice().size(), 2u);

    // Order, slices, regions and clips all come back with a single undo.
    project->performHistory(false);
    EXPECT_EQ(project.document(), document);
}

// Views and menus hand over an id read from the script itself, which the edit changes under it.
TEST(SceneOrder, AnIdReadFromTheScriptItselfStillNamesItsScene)
{
    RecordedProject project;
    const std::vector<QUuid> before = ids(project->script());
    project->moveStep(project->script().steps.back().id, 0);
    EXPECT_EQ(ids(project->script()), (std::vector<QUuid>{before[3], before[0], before[1], before[2]}));
    EXPECT_EQ(project->selectedStepID(), before[3]);

    QImage poster(16, 9, QImage::Format_RGB32);
    poster.fill(Qt::red);
    // Thumbnails are keyed by scene id, so the copy can only have a picture if duplicating adds an
    // entry for it.
    seam(*project).setThumbnails({{before[3], poster}});
    project->duplicateStep(project->script().steps.front().id);
    ASSERT_EQ(project->script().steps.size(), 5u);
    const QUuid copy = project->script().steps[1].id;
    EXPECT_EQ(project->selectedStepID(), copy);
    ASSERT_TRUE(project->thumbnails().contains(copy));
    // Equal cache keys mean that both scenes share one image instead of a redrawn one.
    EXPECT_EQ(project->thumbnails().at(copy).cacheKey(), poster.cacheKey());
    const Recording& take = *project->recording();
    ASSERT_EQ(take.slices.size(), 5u);
    EXPECT_DOUBLE_EQ(take.slices[1].start, take.slices[0].start);
}

TEST(SceneOrder, WithoutARecordingAMoveStillMovesTheRegions)
{
    RecordedProject project;
    project->discardRecording();
    const ZoomRegion zoomRegion = project->regions().back();
    // The rest of the test relies on the last region belonging to scene 2.
    ASSERT_EQ(zoomRegion.stepID, project.step(2));
    project->moveStep(project.step(2), 0);
    EXPECT_FALSE(project->recording());
    const auto moved = std::find_if(project->regions().begin(), project->regions().end(),
        [&](const ZoomRegion& region) { return region.id == zoomRegion.id; });
    ASSERT_NE(moved, project->regions().end());
    // With no slices to follow, the region still goes with its scene, which now fills 0 to 2
    // seconds.
    EXPECT_DOUBLE_EQ(moved->start, 0);
    EXPECT_DOUBLE_EQ(moved->end, 2);
}

TEST(SceneOrder, ADuplicateHasFreshIdsAndCopiesClipPicturesAndStatus)
{
    RecordedProject project;
    const QUuid source = project.step(0);
    // Gives the source an effect, so that the copy's effect id can be compared with the
    // original's.
    seam(*project).editScript([](DemoScript& script) { script.steps[0].effects.push_back(StepEffect{}); });
    QImage poster(16, 9, QImage::Format_RGB32);
    poster.fill(Qt::red);
    seam(*project).setThumbnails({{source, poster}});
    seam(*project).setStrips({{source, {poster, poster}}});
    seam(*project).setStepStatus({{source, StepStatus::done()}});

    project->duplicateStep(source);
    // Taken only after the edit, since inserting a scene may move the steps and leave older
    // references dangling.
    const DemoScript& script = project->script();
    ASSERT_EQ(script.steps.size(), 5u);
    const DemoStep& copy = script.steps[1];
    EXPECT_NE(copy.id, source);
    // Ids must differ inside the scene too, as effects are found by id when they are moved.
    EXPECT_NE(copy.effects.at(0).id, script.steps[0].effects.at(0).id);
    EXPECT_EQ(copy.action, script.steps[0].action);
    EXPECT_EQ(project->selectedStepID(), copy.id);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Duplicate Scene"));

    const VoiceClip& clip = project->voice().at(copy.id);
    EXPECT_EQ(clip.stepID, copy.id);
    // Only the clip's entry is copied; both entries point to the same file.
    EXPECT_EQ(clip.url, project->voice().at(source).url);
    EXPECT_EQ(project->thumbnails().at(copy.id).cacheKey(), poster.cacheKey());
    EXPECT_EQ(project->strips().at(copy.id).size(), 2u);
    EXPECT_EQ(project->stepStatus().at(copy.id), StepStatus::done());
    // The copy plays the same footage and has its own copies of the source's regions.
    const Recording& take = *project->recording();
    ASSERT_EQ(take.slices.size(), 5u);
    EXPECT_DOUBLE_EQ(take.slices[1].start, take.slices[0].start);
    // Counts the copy's regions, so that a missing or a doubled one fails as well as a reused id.
    std::size_t regionsOfCopy = 0;
    for (const ZoomRegion& region : project->regions())
        if (region.stepID == copy.id) {
            ++regionsOfCopy;
            EXPECT_NE(region.id, project->regions().front().id);
        }
    EXPECT_EQ(regionsOfCopy, 1u);
}

TEST(SceneOrder, AddingAppendsAWaitToAWebScriptAndCopiesTheSelectionInAWalkthrough)
{
    RecordedProject web;
    // Scene 0 is selected to show that a web script ignores the selection and appends at the end.
    web->selectStep(web.step(0));
    web->addStep();
    const DemoStep& added = web->script().steps.back();
    EXPECT_EQ(web->script().steps.size(), 5u);
    EXPECT_EQ(added.action, StepAction(StepAction::Wait{2}));
    EXPECT_EQ(added.duration, 2);
    EXPECT_FALSE(added.caption || added.narration || !added.effects.empty());
    EXPECT_EQ(web->selectedStepID(), added.id);
    EXPECT_EQ(web->history().undoName(), QStringLiteral("Add Step"));
    // The take has no footage for the new wait, so it is dropped. A duplicate has its source's
    // footage, which is why the walkthrough further down keeps its take.
    EXPECT_FALSE(web->recording());

    RecordedProject walkthrough;
    // A capture source is what turns the script into a walkthrough.
    seam(*walkthrough).editScript([](DemoScript& script) {
        script.capture = CaptureSource{CaptureSource::Kind::window, QStringLiteral("Notes"), std::nullopt};
    });
    walkthrough->selectStep(walkthrough.step(2));
    walkthrough->addStep();
    ASSERT_EQ(walkthrough->script().steps.size(), 5u);
    // The copy of scene 2 comes directly behind it at index 3, not at the end.
    EXPECT_EQ(walkthrough->script().steps[3].action, walkthrough->script().steps[2].action);
    EXPECT_EQ(walkthrough->history().undoName(), QStringLiteral("Duplicate Scene"));
    EXPECT_EQ(walkthrough->history().undoCount(), 1u);
    EXPECT_TRUE(walkthrough->recording());

    // With nothing selected there is no scene to copy, so the call neither adds a scene nor
    // records a step.
    seam(*walkthrough).setSelectedStepID(std::nullopt);
    walkthrough->addStep();
    EXPECT_EQ(walkthrough->script().steps.size(), 5u);
    EXPECT_EQ(walkthrough->history().undoCount(), 1u);
}

TEST(SceneOrder, DeletingSelectsTheFollowingOrNewLastScene)
{
    struct Case {
        int deleted;
        int selected; // index in the new script
    };
    // Deleting index 1 of A B C D leaves A C D and selects C at index 1. Deleting D has no
    // follower, so the new last scene, C at index 2, is selected.
    for (const Case& item : {Case{1, 1}, Case{3, 2}, Case{0, 0}}) {
        SCOPED_TRACE(item.deleted);
        RecordedProject project;
        const std::vector<QUuid> before = ids(project->script());
        const Json document = project.document();
        // The scene is open for editing when it goes, so its id has to be cleared rather than left
        // pointing to nothing.
        project->setEditingStepID(before[std::size_t(item.deleted)]);
        project->deleteStep(before[std::size_t(item.deleted)]);
        ASSERT_EQ(project->script().steps.size(), 3u);
        EXPECT_EQ(project->selectedStepID(), project.step(item.selected));
        EXPECT_EQ(project->editingStepID(), std::nullopt);
        EXPECT_EQ(project->history().undoName(), QStringLiteral("Delete Scene"));
        EXPECT_EQ(project->recording()->slices.size(), 3u);
        project->performHistory(false);
        EXPECT_EQ(project.document(), document);
    }
}

TEST(SceneOrder, DeletingAContinuedScenesClipUnlinksItsSuccessor)
{
    RecordedProject project;
    // Links the clip of scene 2 to scene 0 as its predecessor; at() relies on the sample having a
    // clip for scene 2.
    seam(*project).editVoice([&](VoiceClips& clips) { clips.at(project.step(2)).continuation = project.step(0); });
    project->deleteStep(project.step(0));
    EXPECT_EQ(project->voice().size(), 1u);
    // The remaining clip must not name a scene that is gone.
    EXPECT_EQ(project->voice().begin()->second.continuation, std::nullopt);
}

TEST(SceneOrder, TheLastSceneOfAWebScriptGoesButAWalkthroughKeepsOne)
{
    RecordedProject web;
    // Runs from the back, so the lower indices stay valid while the script shrinks.
    for (int i = 3; i > 0; --i)
        web->deleteStep(web.step(i));
    web->setInspectorOpen(true);
    // Halfway into the only scene left, a position that no longer exists once the script is empty.
    web->seek(1.5);
    web->deleteStep(web.step(0));
    EXPECT_TRUE(web->script().steps.empty());
    EXPECT_FALSE(web->inspectorOpen());
    EXPECT_EQ(web->selectedStepID(), std::nullopt);
    EXPECT_LE(web->playhead(), 0.1);
    EXPECT_TRUE(web->voice().empty());

    RecordedProject walkthrough;
    // Even a default capture source makes the script a walkthrough.
    seam(*walkthrough).editScript([](DemoScript& script) { script.capture = CaptureSource{}; });
    for (int i = 3; i > 0; --i)
        walkthrough->deleteStep(walkthrough.step(i));
    // The three earlier deletions are recorded, so the refused one is measured against this count.
    const std::size_t steps = walkthrough->history().undoCount();
    walkthrough->deleteStep(walkthrough.step(0));
    EXPECT_EQ(walkthrough->script().steps.size(), 1u);
    EXPECT_EQ(walkthrough->history().undoCount(), steps);
}

TEST(SceneOrder, TheGateRefusesEveryStructuralCommand)
{
    RecordedProject project;
    // A running agent locks the script, just as a file status does.
    project->setRunState(RunState::running());
    ASSERT_TRUE(project->scriptLocked());
    const Json before = project.document();
    project->moveStep(project.step(0), 2);
    project->duplicateStep(project.step(0));
    project->addStep();
    project->deleteStep(project.step(0));
    EXPECT_EQ(project.document(), before);
    EXPECT_EQ(project->history().undoCount(), 0u);
}

} // namespace
