// Split, trim and retime on a recorded project, checked by decoding the recording's pictures afterwards: every
// frame of the take shows its own index, so the frame shown at a time tells which source moment plays there.

#include "RecordedProject.h"
#include "editor/Thumbnails.h"
#include "platform/media/FrameReader.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Half a frame of the take: times between two frames' starts leave no doubt which frame shows.
constexpr double half = 0.5 / RecordedMedia::fps;

// The source frame index shown at each timeline time.
std::vector<int> shown(const Recording& take, const std::vector<double>& times)
{
    FrameReader reader(take.pictureAsset(), {160, 90});
    std::vector<int> indices;
    for (const double time : times) {
        const std::optional<QImage> picture = reader.frame(time);
        indices.push_back(picture ? pictureIndex(*picture) : -1);
    }
    return indices;
}

TEST(SplitTrim, SplitNeedsAReviewedRecordingAndHalfASecondOnEachSide)
{
    struct Case {
        const char* name;
        double playhead;
        std::function<void(VudovaModel&)> setUp;
        bool splits;
    };
    const auto nothing = [](VudovaModel&) {};
    const std::vector<Case> cases{
        {"inside", 1, nothing, true},
        {"0.4 s into the scene", 2.4, nothing, false},
        {"0.4 s before its end", 3.6, nothing, false},
        {"live mode", 1, [](VudovaModel& m) { m.setMode(EditorMode::live); }, false},
        {"no recording", 1,
            [](VudovaModel& m) {
                m.discardRecording();
                m.setMode(EditorMode::review);
            },
            false},
        {"locked", 1, [](VudovaModel& m) { seam(m).setFileStatus(QStringLiteral("Saving…")); }, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        RecordedProject project;
        item.setUp(*project);
        project->seek(item.playhead);
        EXPECT_EQ(project->canSplit(), item.splits);
        const std::size_t steps = project->history().undoCount();
        project->splitScene();
        EXPECT_EQ(project->script().steps.size(), item.splits ? 5u : 4u);
        EXPECT_EQ(project->history().undoCount(), steps + (item.splits ? 1 : 0));
    }
}

TEST(SplitTrim, ASplitIsOneNoticeAndItsReaderSeesTheWholeCut)
{
    RecordedProject project;
    project->seek(1);
    ChangeLog log(*project);
    std::size_t scenes = 0;
    bool regionsFollow = false;
    QString undoName;
    QObject context;
    QObject::connect(&*project, &VudovaModel::notified, &context, [&](const EditorChanges&) {
        const DemoScript& script = project->script();
        scenes = script.steps.size();
        regionsFollow
            = std::all_of(project->regions().begin(), project->regions().end(), [&](const ZoomRegion& region) {
                  return std::any_of(script.steps.begin(), script.steps.end(),
                      [&](const DemoStep& step) { return step.id == region.stepID; });
              });
        undoName = project->undoName();
    });
    project->splitScene();
    ASSERT_EQ(log.total(), 1u);
    EXPECT_TRUE(log.notices()[0].contains(EditorProperty::script));
    EXPECT_TRUE(log.notices()[0].contains(EditorDerived::undoName));
    EXPECT_EQ(scenes, 5u);
    EXPECT_TRUE(regionsFollow);
    EXPECT_EQ(undoName, QStringLiteral("Split Scene"));
}

TEST(SplitTrim, ASplitKeepsTheFootageAndGivesTheNewSceneTheOldOnesStatusAndPoster)
{
    RecordedProject project;
    const QUuid source = project.step(1);
    QImage poster(16, 9, QImage::Format_RGB32);
    poster.fill(Qt::blue);
    seam(*project).setThumbnails({{source, poster}});
    seam(*project).setStepStatus({{source, StepStatus::done()}});
    project->setFramingRegionID(project->regions().front().id);
    project->seek(2.8);
    const Json before = project.document();
    project->splitScene();
    const DemoScript& script = project->script();
    ASSERT_EQ(script.steps.size(), 5u);
    EXPECT_EQ(script.steps[1].id, source);
    EXPECT_NEAR(script.steps[1].duration + script.steps[2].duration, 2, 1e-9);
    const QUuid incoming = script.steps[2].id;
    EXPECT_EQ(project->selectedStepID(), incoming);
    EXPECT_EQ(project->stepStatus().at(incoming), StepStatus::done());
    EXPECT_EQ(project->thumbnails().at(incoming).cacheKey(), poster.cacheKey());
    EXPECT_EQ(project->framingRegionID(), std::nullopt);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Split Scene"));
    // The pictures run on across the cut: frame 83 just before 2.8 s, 84 just after.
    EXPECT_EQ(shown(*project->recording(), {2.8 - half, 2.8 + half, 5 + half}), (std::vector<int>{83, 84, 150}));

    const Json after = project.document();
    project->performHistory(false);
    EXPECT_EQ(project.document(), before);
    project->performHistory(true);
    EXPECT_EQ(project.document(), after);
}

TEST(SplitTrim, TrimsCutFootageAtTheirEdgeAndShowTheNewEdge)
{
    struct Case {
        const char* name;
        int scene;
        SceneTrim::Edge edge;
        double keeping;
        double playhead;
        // Timeline times and the source frames shown there afterwards.
        std::vector<double> times;
        std::vector<int> frames;
    };
    const std::vector<Case> cases{
        // The click scene keeps its first 1.5 s; the wait scene follows at once with its own footage.
        {"tail", 0, SceneTrim::Edge::tail, 1.5, 1.5 - 1.0 / 60, {0.5 + half, 1.5 - half, 1.5 + half}, {15, 44, 60}},
        // The wait scene keeps its last second.
        {"head", 1, SceneTrim::Edge::head, 1, 2, {2 - half, 2 + half, 2.5 + half, 3 + half}, {59, 90, 105, 120}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        RecordedProject project;
        const QUuid id = project.step(item.scene);
        seam(*project).setStrips({{id, {QImage(4, 4, QImage::Format_RGB32)}}});
        const Json before = project.document();
        project->adjustScene(id, item.edge, item.keeping, false);
        EXPECT_DOUBLE_EQ(project->script().steps[std::size_t(item.scene)].duration, item.keeping);
        EXPECT_DOUBLE_EQ(project->duration(), 8 - (2 - item.keeping));
        EXPECT_NEAR(project->playhead(), item.playhead, 1e-9);
        EXPECT_FALSE(project->strips().contains(id));
        EXPECT_EQ(project->history().undoName(), QStringLiteral("Trim Scene"));
        EXPECT_EQ(shown(*project->recording(), item.times), item.frames);
        project->performHistory(false);
        EXPECT_EQ(project.document(), before);
    }
}

TEST(SplitTrim, RetimingStretchesTheFootageAndAWaitWaitsAsLong)
{
    RecordedProject project;
    const Json before = project.document();
    project->adjustScene(project.step(0), SceneTrim::Edge::tail, 4, true);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Retime Scene"));
    EXPECT_EQ(project->selectedStepID(), project.step(0));
    // Two seconds of source over four: source second 1 plays at 2 s; the wait scene's own footage follows.
    EXPECT_EQ(shown(*project->recording(), {2 + half, 4 + half}), (std::vector<int>{30, 60}));
    project->performHistory(false);
    EXPECT_EQ(project.document(), before);

    project->adjustScene(project.step(1), SceneTrim::Edge::tail, 3, true);
    EXPECT_EQ(project->script().steps[1].duration, 3);
    EXPECT_EQ(project->script().steps[1].action, StepAction(StepAction::Wait{3}));
    EXPECT_EQ(project->history().undoCount(), 1u);
}

TEST(SplitTrim, LengthsOutOfRangeOrTooCloseAndLongerTrimsAreRefused)
{
    struct Case {
        const char* name;
        double length;
        bool retime;
    };
    const std::vector<Case> cases{
        {"too short", 0.49, true},
        {"too long", 3600.5, true},
        {"not a number", NAN, true},
        {"within a tick", 2 + 1.0 / 700, true},
        {"a trim that lengthens", 3, false},
        {"a trim to the same length", 2.001, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        RecordedProject project;
        const Json before = project.document();
        project->adjustScene(project.step(0), SceneTrim::Edge::tail, item.length, item.retime);
        EXPECT_EQ(project.document(), before);
        EXPECT_EQ(project->history().undoCount(), 0u);
    }
    RecordedProject live;
    live->setMode(EditorMode::live);
    live->adjustScene(live.step(0), SceneTrim::Edge::tail, 1, false);
    live->adjustScene(live.step(0), SceneTrim::Edge::tail, 3, true);
    EXPECT_EQ(live->history().undoCount(), 0u);
}

TEST(SplitTrim, TheScenePicturesOfATrimOrItsUndoDecodeOnlyThatScene)
{
    using scenepictures::stripFrames;
    struct Case {
        const char* name;
        std::function<void(VudovaModel&, const QUuid&)> edit;
        // The trimmed scene's length afterwards.
        double length;
    };
    const Case cases[] = {
        {"a trim", [](VudovaModel& m, const QUuid& id) { m.adjustScene(id, SceneTrim::Edge::tail, 1.5, false); }, 1.5},
        {"its undo",
            [](VudovaModel& m, const QUuid& id) {
                m.adjustScene(id, SceneTrim::Edge::tail, 1.5, false);
                ASSERT_TRUE(eventually([&] { return m.strips().size() == 4; }));
                m.performHistory(false);
            },
            2},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        RecordedProject project;
        VudovaModel& model = *project;
        // The strips are read after the stills.
        const auto settled = [&] { return model.thumbnails().size() == 4 && model.strips().size() == 4; };
        model.setUpPlayback(*model.recording(), true);
        ASSERT_TRUE(eventually(settled));
        const std::size_t before = seam(model).scenePictures().decoded();
        EXPECT_EQ(before, 4u + 4 * std::size_t(stripFrames(2, 4)));

        const QUuid trimmed = project.step(1);
        item.edit(model, trimmed);
        ASSERT_TRUE(eventually(settled));
        EXPECT_LE(seam(model).scenePictures().decoded() - before, 1u + stripFrames(item.length, 4));
        EXPECT_EQ(model.strips().at(trimmed).size(), std::size_t(stripFrames(item.length, 4)));
    }
}

} // namespace
