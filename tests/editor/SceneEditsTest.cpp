// Single-scene edits on a recorded project: undo names and groups, merging, the gate, and whether the recording
// is re-cut or dropped.

#include "RecordedProject.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;
using namespace kestrava::test;

namespace {

using Mutation = std::function<void(DemoStep&)>;

// An empty text stands for no caption at all, so the case tables can set and clear it with one
// helper.
void caption(DemoStep& step, const char* text)
{
    step.caption = *text ? std::optional(QString::fromUtf8(text)) : std::nullopt;
}

// Both edits of a row hit the same scene 0.3 seconds apart, so time never keeps them apart.
// Whether they merge depends on the field alone and on whether the edit sets, clears, adds or
// removes something.
TEST(SceneEdits, EachEditIsFiledUnderItsFirstChangedFieldAndMergesWithItsField)
{
    struct Case {
        const char* name;
        // An edit of the field just before, within the merge window.
        Mutation before;
        Mutation edit;
        const char* undoName;
        // 1 means the edit merged into the one before it, 2 that it opened its own undo step. The
        // name alone can't show this, since narration, caption and duration all read "Edit Step".
        std::size_t steps;
    };
    const auto retitle = [](DemoStep& s) { s.effects.at(0).text = QStringLiteral("Sale"); };
    // Changing narration and caption together still merges with the earlier narration edit,
    // because narration is the first changed field. Clearing a text, or changing the number of
    // effects, opens a new step even though the field is the same.
    const std::vector<Case> cases{
        {"narration and caption", [](DemoStep& s) { s.narration = QStringLiteral("New."); },
            [](DemoStep& s) { s.narration = QStringLiteral("New line."); caption(s, "Hi"); }, "Edit Step", 1},
        {"narration cleared", [](DemoStep& s) { s.narration = QStringLiteral("New."); },
            [](DemoStep& s) { s.narration.reset(); }, "Edit Step", 2},
        {"caption", [](DemoStep& s) { caption(s, "H"); }, [](DemoStep& s) { caption(s, "Hi"); }, "Edit Step", 1},
        {"caption cleared", [](DemoStep& s) { caption(s, "H"); }, [](DemoStep& s) { caption(s, ""); }, "Edit Step", 2},
        {"effect changed", retitle, [](DemoStep& s) { s.effects.at(0).x = 0.5; }, "Edit Effect", 1},
        {"effect added", retitle, [](DemoStep& s) { s.effects.push_back(StepEffect{}); }, "Edit Effect", 2},
        {"effect removed", retitle, [](DemoStep& s) { s.effects.clear(); }, "Edit Effect", 2},
        {"duration", [](DemoStep& s) { s.duration = 2.5; }, [](DemoStep& s) { s.duration = 3; }, "Edit Step", 1},
        {"duration after a caption", [](DemoStep& s) { caption(s, "H"); }, [](DemoStep& s) { s.duration = 3; },
            "Edit Step", 2},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        RecordedProject project;
        // Gives retitle and the effect rows an effect to work on, as at(0) would throw on an empty
        // list. An edit through the seam leaves no undo step, so the counts below cover just the
        // two updates.
        seam(*project).editScript([](DemoScript& script) { script.steps[0].effects.push_back(StepEffect{}); });
        project->update(project.step(0), false, item.before);
        project.clock.advance(0.3);
        project->update(project.step(0), false, item.edit);
        EXPECT_EQ(project->history().undoCount(), item.steps);
        EXPECT_EQ(project->history().undoName(), QString::fromUtf8(item.undoName));
    }
}

TEST(SceneEdits, KeystrokesMergeIntoOneStepUntilTheTextIsCleared)
{
    RecordedProject project;
    const QUuid id = project.step(1);
    QString typed;
    // The first and the last letter are 2 seconds apart, far more than the merge window. They
    // still merge because the window runs from the latest edit, and each gap is only 0.5 seconds.
    for (const char letter : QByteArray("hello")) {
        typed += QLatin1Char(letter);
        project->update(id, false, [&](DemoStep& step) { step.caption = typed; });
        project.clock.advance(0.5);
    }
    EXPECT_EQ(project->history().undoCount(), 1u);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Edit Step"));
    // This comes 0.5 seconds after the last letter, inside the window, so it is the clearing and
    // not the time that opens the second step.
    project->update(id, false, [](DemoStep& step) { step.caption.reset(); });
    EXPECT_EQ(project->history().undoCount(), 2u);

    // The first undo brings back the cleared text, the second takes away the whole typed run, back
    // to no caption.
    project->performHistory(false);
    EXPECT_EQ(project->script().steps[1].caption, QStringLiteral("hello"));
    project->performHistory(false);
    EXPECT_EQ(project->script().steps[1].caption, std::nullopt);
}

TEST(SceneEdits, AnEditOfAnotherFieldOrSceneOrAfterTheWindowOpensANewStep)
{
    struct Case {
        const char* name;
        int scene;
        double gap;
        // Picks the field of the second edit: true changes the narration, false the caption again.
        bool effectsMove;
        std::size_t steps;
    };
    // The gaps 0.59 and 0.61 enclose the limit of the merge window from both sides. The last two
    // rows stay well inside it with 0.1, so only the other scene or the other field can split
    // them.
    for (const Case& item : {Case{"same caption run", 0, 0.59, false, 1}, Case{"after the window", 0, 0.61, false, 2},
             Case{"other scene", 1, 0.1, false, 2}, Case{"other field", 0, 0.1, true, 2}}) {
        SCOPED_TRACE(item.name);
        RecordedProject project;
        project->update(project.step(0), false, [](DemoStep& step) { step.caption = QStringLiteral("a"); });
        project.clock.advance(item.gap);
        if (item.effectsMove)
            project->update(project.step(item.scene), false, [](DemoStep& step) { step.narration = QStringLiteral("b"); });
        else
            project->update(project.step(item.scene), false, [](DemoStep& step) { step.caption = QStringLiteral("b"); });
        EXPECT_EQ(project->history().undoCount(), item.steps);
    }
}

TEST(SceneEdits, EditsThatChangeNothingRecordNothingButAWaitFollowsItsDuration)
{
    RecordedProject project;
    // Both steppers clamp to 0.5 and 3600 seconds, so at a limit they hand back the value they
    // were given.
    const auto minus = [](DemoStep& step) { step.duration = std::max(step.duration - 0.5, 0.5); };
    const auto plus = [](DemoStep& step) { step.duration = std::min(step.duration + 0.5, 3600.0); };
    project->update(project.step(3), true, [](DemoStep& step) { step.duration = 0.5; });
    const Json before = project.document();
    // Not zero here, since setting the duration to 0.5 may itself have been recorded; the refused
    // edits are measured against this count.
    const std::size_t steps = project->history().undoCount();
    // max(0.5 - 0.5, 0.5) is 0.5 again, so the mutation runs but the scene stays equal.
    project->update(project.step(3), true, minus);
    // A fresh id names no scene, so the mutation has nothing to apply to.
    project->update(QUuid::createUuid(), true, plus);
    EXPECT_EQ(project.document(), before);
    EXPECT_EQ(project->history().undoCount(), steps);

    project->update(project.step(3), true, [](DemoStep& step) { step.duration = 3599.8; });
    // 3599.8 + 0.5 would be 3600.3 and is cut to 3600, which is still a change.
    project->update(project.step(3), true, plus);
    EXPECT_EQ(project->script().steps[3].duration, 3600);
    const std::size_t atLimit = project->history().undoCount();
    // Moves past the merge window; otherwise a wrongly recorded edit could merge into the last
    // step and leave the count as it was.
    project.clock.advance(1);
    project->update(project.step(3), true, plus);
    EXPECT_EQ(project->history().undoCount(), atLimit);

    // A wait scene whose seconds drifted from its duration is brought back by any edit.
    seam(*project).editScript([](DemoScript& script) { script.steps[1].action = StepAction::Wait{5}; });
    project.clock.advance(1);
    const std::size_t drifted = project->history().undoCount();
    // The mutation is empty, yet the update sets the wait from 5 back to the scene's duration of
    // 2. That is a real change of the script and therefore gets its own undo step.
    project->update(project.step(1), false, [](DemoStep&) {});
    EXPECT_EQ(project->script().steps[1].action, StepAction(StepAction::Wait{2}));
    EXPECT_EQ(project->history().undoCount(), drifted + 1);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Edit Step"));
}

// Every row makes a structural edit, with true as the second argument. Timing and zoom scale can
// be applied to the existing take, whereas another target, kind or scroll distance needs a new
// one.
TEST(SceneEdits, TheRecordingIsReCutUnlessTheActionNoLongerFitsIt)
{
    struct Case {
        const char* name;
        int scene;
        Mutation mutation;
        // True if the take survives and is re-cut, false if it is dropped and the editor goes back
        // to live mode.
        bool keeps;
    };
    const std::vector<Case> cases{
        {"click duration", 0, [](DemoStep& s) { s.duration = 3; }, true},
        {"click target", 0, [](DemoStep& s) { s.action = StepAction::Click{QStringLiteral("#buy")}; }, false},
        {"click to hover, same target", 0, [](DemoStep& s) { s.setKind(StepAction::Kind::hover); }, false},
        {"zoom scale", 2, [](DemoStep& s) { s.action = StepAction::Zoom{2.5, QStringLiteral("#chart")}; }, true},
        {"zoom target", 2, [](DemoStep& s) { s.action = StepAction::Zoom{1.8, QStringLiteral("#sales")}; }, false},
        {"zoom target removed", 2, [](DemoStep& s) { s.action = StepAction::Zoom{1.8, std::nullopt}; }, false},
        {"wait duration", 1, [](DemoStep& s) { s.duration = 3.5; }, true},
        {"scroll distance", 3, [](DemoStep& s) { s.action = StepAction::Scroll{800}; }, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        RecordedProject project;
        const QUuid id = project.step(item.scene);
        // The sample has four scenes of 2 seconds, so 7.9 lies near the end of the last one. The
        // playhead then has to move in every row, even for scene 3, which starts at 6.
        project->seek(7.9);
        project->update(id, true, item.mutation);
        EXPECT_EQ(project->recording().has_value(), item.keeps);
        EXPECT_EQ(project->mode(), item.keeps ? EditorMode::review : EditorMode::live);
        EXPECT_EQ(project->selectedStepID(), id);
        // The start is read from the edited script, because a new duration shifts the scenes
        // behind it.
        EXPECT_DOUBLE_EQ(project->playhead(), project->script().startTimes()[std::size_t(item.scene)]);
        if (item.keeps) {
            // The re-cut take plays every scene for its new length.
            const Recording& take = *project->recording();
            // Stops the test before the slice is indexed below.
            ASSERT_EQ(take.slices.size(), 4u);
            EXPECT_DOUBLE_EQ(take.duration, project->duration());
            EXPECT_DOUBLE_EQ(take.slices[std::size_t(item.scene)].duration, project->script().steps[std::size_t(item.scene)].duration);
        } else {
            // The default regions came back and the clips of existing scenes stayed.
            EXPECT_EQ(project->regions().size(), SampleProject::zoomRegions(project->script(), {}).size());
            // Voice clips belong to scenes and not to the take, so dropping the take leaves both
            // in place.
            EXPECT_EQ(project->voice().size(), 2u);
        }
    }
}

// Makes the same change of target that drops the take in the test above. Only the false passed to
// update differs, and with it the take is not examined at all.
TEST(SceneEdits, ANonStructuralEditLeavesTheRecordingAlone)
{
    RecordedProject project;
    // Take and regions are copied, so that the comparison runs against the state before the edit
    // and not against the model's own objects.
    const Recording take = *project->recording();
    const ZoomRegions regions = project->regions();
    project->update(project.step(0), false, [](DemoStep& s) { s.action = StepAction::Click{QStringLiteral("#buy")}; });
    EXPECT_EQ(project->recording(), take);
    EXPECT_EQ(project->regions(), regions);
    EXPECT_EQ(project->mode(), EditorMode::review);
}

TEST(SceneEdits, TheGateRefusesEveryEditButEffectEditsStillForgetTheAIBackup)
{
    RecordedProject project;
    // The backup maps a scene to its earlier effects. Backup and notice are set before the file
    // status, which locks the script.
    seam(*project).setBeforeEffects({{project.step(0), {StepEffect{}}}});
    seam(*project).setEffectNotice(QStringLiteral("Added 3 effects."));
    seam(*project).setFileStatus(QStringLiteral("Saving…"));
    ASSERT_TRUE(project->scriptLocked());
    const Json before = project.document();
    project->update(project.step(0), true, [](DemoStep& s) { s.duration = 4; });
    project->placeEffect(StepEffect{}, project.step(0), {0.2, 0.2});
    // Checked between the calls to show that update and placeEffect leave the backup alone, and
    // that it is editEffects that drops it.
    EXPECT_EQ(project->beforeEffects().size(), 1u);
    // The new effect is refused like the other edits, but the backup and its notice go all the
    // same.
    project->editEffects(project.step(0), [](std::vector<StepEffect>& effects) { effects.push_back(StepEffect{}); });
    EXPECT_EQ(project.document(), before);
    EXPECT_EQ(project->history().undoCount(), 0u);
    EXPECT_TRUE(project->beforeEffects().empty());
    EXPECT_EQ(project->effectNotice(), std::nullopt);
    EXPECT_TRUE(project->recording().has_value());
}

TEST(SceneEdits, PlacedEffectsStayInsideTheFrameAndMovesMergeButNotIntoTheAdd)
{
    RecordedProject project;
    const QUuid id = project.step(1);
    // Copies keep the id, so this object goes on naming the stored effect after the script's own
    // copy has moved.
    const StepEffect badge;
    project->editEffects(id, [&](std::vector<StepEffect>& effects) { effects.push_back(badge); });
    // Well inside the merge window, so the first move stays apart from the add by its kind and not
    // by time.
    project.clock.advance(0.1);
    struct Case {
        QPointF point;
        QPointF stored;
    };
    // Each coordinate is clamped by itself to 0.03 through 0.97: 1.2 becomes 0.97, -0.5 becomes
    // 0.03, and 0.4 with 0.6 passes unchanged.
    for (const Case& item : {Case{{1.2, -0.5}, {0.97, 0.03}}, Case{{0.4, 0.6}, {0.4, 0.6}}, Case{{0.01, 2}, {0.03, 0.97}}}) {
        project->placeEffect(badge, id, item.point);
        project.clock.advance(0.2);
        const StepEffect& placed = project->script().steps[1].effects.at(0);
        EXPECT_DOUBLE_EQ(placed.x, item.stored.x());
        EXPECT_DOUBLE_EQ(placed.y, item.stored.y());
    }
    EXPECT_EQ(project->activeEffectID(), badge.id);
    // One step for the add and one for all three moves, which are 0.2 seconds apart.
    EXPECT_EQ(project->history().undoCount(), 2u);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Edit Effect"));

    const Json placed = project.document();
    project.clock.advance(1);
    // This effect has an id of its own that the scene doesn't hold. Placing moves an existing
    // effect and never adds one, so the document stays equal.
    project->placeEffect(StepEffect{}, id, {0.5, 0.5});
    EXPECT_EQ(project.document(), placed);
    EXPECT_EQ(project->history().undoCount(), 2u);

    // A single undo passes over all three moves and returns to the position the effect was added
    // with.
    project->performHistory(false);
    EXPECT_EQ(project->script().steps[1].effects.at(0).x, badge.x);
}

TEST(SceneEdits, AnAddedEffectIsKeptAsGivenUpToFourPerSceneOneUndoStepEach)
{
    RecordedProject project;
    const QUuid id = project.step(1);
    seam(*project).setEffectNotice(QStringLiteral("Added 3 effects."));
    // Longer than an effect's field takes, with blanks: the cut belongs to the editor's field and to reading.
    const QString label = QStringLiteral(" ") + QString(60, QLatin1Char('x')) + QStringLiteral("  ");
    std::vector<QUuid> added;
    // Five adds 0.1 seconds apart: all lie within the merge window, and the last one exceeds the
    // limit of four.
    for (int i = 0; i < 5; ++i) {
        StepEffect effect = StepEffect::defaults(StepEffect::Kind::badge);
        effect.text = label;
        added.push_back(effect.id);
        project->addEffect(id, effect);
        project.clock.advance(0.1);
    }
    const std::vector<StepEffect>& effects = project->script().steps[1].effects;
    ASSERT_EQ(effects.size(), DemoStep::maxEffects);
    // The loop covers the four stored effects, so the fifth id in added is never looked up. The
    // order matches the order of the adds.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(effects[i].id, added[i]);
        EXPECT_EQ(effects[i].text, label);
    }
    EXPECT_EQ(project->history().undoCount(), 4u) << "adds never merge; the fifth is refused";
    EXPECT_EQ(project->undoName(), QStringLiteral("Edit Effect"));
    EXPECT_EQ(project->effectNotice(), std::nullopt);

    seam(*project).setFileStatus(QStringLiteral("Saving…"));
    const Json before = project.document();
    // Aims at scene 0, which received none of the adds above, rather than at the full scene 1,
    // where the limit would refuse the effect anyway.
    project->addEffect(project.step(0), StepEffect::defaults(StepEffect::Kind::title));
    EXPECT_EQ(project.document(), before) << "refused while the document is locked";
}

// A text of nothing but white space counts as cleared: the narration becomes empty and its clip
// goes with it. Any other text is stored as typed, including its outer blanks.
TEST(SceneEdits, ClearingANarrationTakesItsClipAlongInOneUndoStep)
{
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> narration;
        bool keepsClip;
    };
    const std::vector<Case> cases{
        {"typed, kept untrimmed", QStringLiteral(" Sign up now. "), QStringLiteral(" Sign up now. "), true},
        {"blank", QStringLiteral(" \n\t"), std::nullopt, false},
        {"empty", QString(), std::nullopt, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        RecordedProject project;
        const QUuid id = project.step(0);
        const Json before = project.document();
        project->setNarration(id, item.text);
        EXPECT_EQ(project->script().steps[0].narration, item.narration);
        EXPECT_EQ(project->voice().contains(id), item.keepsClip);
        EXPECT_EQ(project->history().undoCount(), 1u);
        // One undo has to restore narration and clip together; two separate steps would leave the
        // scene with a text but no clip in between.
        project->performHistory(false);
        EXPECT_EQ(project.document(), before);
        EXPECT_TRUE(project->voice().contains(id));
    }

    // A scene without narration keeps a clip it has: nothing was cleared, so nothing could be undone.
    RecordedProject project;
    const QUuid id = project.step(1);
    // Borrows a clip from another scene and gives it the new scene's id, so that the key in the
    // map and the clip's stepID agree.
    VoiceClip stray = project->voice().begin()->second;
    stray.stepID = id;
    seam(*project).editVoice([&](VoiceClips& clips) { clips[id] = stray; });
    project->setNarration(id, QStringLiteral("  "));
    EXPECT_TRUE(project->voice().contains(id));
    EXPECT_EQ(project->history().undoCount(), 0u);
    // Locked: nothing changes.
    seam(*project).setFileStatus(QStringLiteral("Saving…"));
    // An empty text would clear narration and clip if the script weren't locked.
    project->setNarration(project.step(0), QString());
    EXPECT_TRUE(project->voice().contains(project.step(0)));
    EXPECT_TRUE(project->script().steps[0].narration);
}

} // namespace
