/*
 * Checks what the model does by itself after a write: a playhead move reselects the scene and may
 * drop the active effect and the framing, a recording write may clear the director notice, and a
 * script write may realign the review cues. Most values are written through seam(*model) and read
 * back from the model. The last tests cover panel commands, some of which are refused while other
 * work is in progress.
 */
#include "ModelFixture.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

DemoStep stepLasting(double duration, QString caption = {})
{
    DemoStep step;
    // The wait and the step carry the same duration, so the action and the timeline agree.
    step.action = StepAction::Wait{duration};
    step.duration = duration;
    step.caption = caption;
    return step;
}

// Scenes of 2, 2, 0 and 4 seconds.
DemoScript fourScenes()
{
    DemoScript script;
    script.url = QUrl(QStringLiteral("https://example.com/"));
    // The scenes start at 0, 2, 4 and 4 seconds. Scene 2 has no length, so time 4 belongs to scene
    // 3.
    script.steps = {stepLasting(2), stepLasting(2), stepLasting(0), stepLasting(4)};
    return script;
}

} // namespace

TEST(PlayheadObserver, SelectionAndFramingFollowThePlayhead)
{
    struct Case {
        const char* name;
        double time;
        int selected; // index, or -1 for none
        // The effect survives only while its own scene stays selected. Scene 1 runs from 2 up to
        // but not including 4, so 3.99 keeps the effect and 4 drops it.
        bool keepsEffect;
        // The region's end is exclusive too: framing holds at 2 and 3.99, and is dropped at 1.99
        // and 4.
        bool keepsFraming;
    };
    // Framing a region from 2 to 4 seconds of scene 1, with an effect of scene 1 selected.
    const std::vector<Case> cases{
        {"end of scene 0 selects scene 1", 2, 1, true, true},
        {"inside the framed region", 3.99, 1, true, true},
        {"end of the framed region", 4, 3, false, false},
        {"before the framed region", 1.99, 0, false, false},
        {"past the end", 99, 3, false, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        ModelFixture model;
        const DemoScript script = fourScenes();
        seam(*model).setScript(script);
        ZoomRegion region;
        region.stepID = script.steps[1].id;
        region.start = 2;
        region.end = 4;
        seam(*model).setRegions({region});
        // The playhead enters scene 1 before the effect and framing are set, because moving it
        // from another scene afterwards could clear them.
        seam(*model).setPlayhead(2.5);
        const QUuid effect = QUuid::createUuid();
        model->setActiveEffectID(effect);
        model->setFramingRegionID(region.id);

        // Time 99 lies beyond the 8 seconds of the script and still selects the last scene.
        seam(*model).setPlayhead(item.time);

        EXPECT_EQ(model->selectedStepID(), script.steps[std::size_t(item.selected)].id);
        EXPECT_EQ(model->activeEffectID(), item.keepsEffect ? std::optional(effect) : std::nullopt);
        EXPECT_EQ(model->framingRegionID(), item.keepsFraming ? std::optional(region.id) : std::nullopt);
    }
}

TEST(PlayheadObserver, FramingOfADeletedRegionStaysAndAnEmptyScriptSelectsNothing)
{
    ModelFixture model;
    const QUuid missing = QUuid::createUuid();
    // The id matches no region, so there is no range for the playhead to leave and the framing
    // stays.
    model->setFramingRegionID(missing);
    model->setActiveEffectID(QUuid::createUuid());
    seam(*model).setScript(DemoScript{});
    seam(*model).setPlayhead(5);
    EXPECT_EQ(model->framingRegionID(), missing);
    EXPECT_EQ(model->selectedStepID(), std::nullopt);
    EXPECT_EQ(model->activeEffectID(), std::nullopt);
}

TEST(RecordingObserver, ANewMovieClearsTheDirectorNotice)
{
    ModelFixture model;
    Recording take;
    take.rawURL = QUrl::fromLocalFile("/tmp/take.mp4");
    seam(*model).setRecording(take);
    model->setDirectorIssue(QStringLiteral("The director could not choose shots."));
    // The same rawURL with a new duration is still the same movie, so the notice stays. Removing
    // the recording clears it.
    take.duration = 9;
    seam(*model).setRecording(take);
    EXPECT_TRUE(model->directorIssue().has_value());
    seam(*model).setRecording(std::nullopt);
    EXPECT_EQ(model->directorIssue(), std::nullopt);
}

TEST(ScriptObserver, ReordersRealignTheReviewAndCaptionEditsDoNot)
{
    ModelFixture model;
    DemoScript script = fourScenes();
    script.capture = CaptureSource{CaptureSource::Kind::window, QStringLiteral("Mail"), QUuid::createUuid()};
    seam(*model).setScript(script);
    // The review starts without cues, so any cue found later was put there by a script write. The
    // test keeps its own shared pointer to look at it.
    auto review = std::make_shared<WalkthroughReview>(*script.capture, std::vector<WalkthroughCue>{}, VideoLanguage::match);
    seam(*model).setWalkthroughNotes(review);

    script.steps[0].caption = QStringLiteral("Inbox");
    seam(*model).setScript(script);
    EXPECT_TRUE(review->cues().empty());

    // The steps keep their ids and only trade places. That is enough to give the review one cue
    // per step, in the new order.
    std::swap(script.steps[0], script.steps[3]);
    seam(*model).setScript(script);
    ASSERT_EQ(review->cues().size(), script.steps.size());
    EXPECT_EQ(review->cues().front().id, script.steps[0].id);

    // This script has no capture set, so replacing the recorded one with it must leave the
    // review's cues alone.
    DemoScript web = fourScenes();
    auto other = std::make_shared<WalkthroughReview>(*script.capture, std::vector<WalkthroughCue>{}, VideoLanguage::match);
    seam(*model).setWalkthroughNotes(other);
    seam(*model).setScript(web);
    EXPECT_TRUE(other->cues().empty());
}

TEST(PanelCommands, SelectStepSeeksToTheSceneStart)
{
    ModelFixture model;
    const DemoScript script = fourScenes();
    seam(*model).setScript(script);

    model->selectStep(script.steps[2].id);
    EXPECT_EQ(model->playhead(), 4);
    // Scene 2 was asked for, but the selection follows the playhead: at 2 + 2 = 4 the scene found
    // is scene 3, since scene 2 has no length.
    EXPECT_EQ(model->selectedStepID(), script.steps[3].id);

    seam(*model).setIsPlaying(true);
    // An unknown id is ignored entirely, so playback is not stopped either.
    model->selectStep(QUuid::createUuid());
    EXPECT_TRUE(model->isPlaying());
    EXPECT_EQ(model->playhead(), 4);

    // A run in progress refuses the same call that succeeds once the state is idle again, where it
    // also stops playback.
    model->setRunState(RunState::running());
    model->selectStep(script.steps[0].id);
    EXPECT_EQ(model->playhead(), 4);
    model->setRunState(RunState::idle());
    model->selectStep(script.steps[0].id);
    EXPECT_FALSE(model->isPlaying());
    EXPECT_EQ(model->playhead(), 0);
}

TEST(PanelCommands, OpenEditorIsGatedAndCloseToolsIsNot)
{
    ModelFixture model;
    const DemoScript script = fourScenes();
    seam(*model).setScript(script);
    model->selectStep(script.steps[0].id);
    // Voice generation blocks openEditor before it touches anything: the inspector stays shut and
    // the selection stays on scene 0.
    model->setVoiceState(VoiceState::generating(script.steps[0].id, 0, 4));
    model->openEditor(script.steps[1].id);
    EXPECT_FALSE(model->showSceneInspector());
    EXPECT_EQ(model->selectedStepID(), script.steps[0].id);

    model->setShowEffects(true);
    model->setShowMusic(true);
    model->setShowMotion(true);
    seam(*model).setMotionCollection(FilmGoal::hype);
    model->setEditingStepID(script.steps[0].id);
    model->setShowExport(true);
    // The voice is still generating here, yet the tools close. The motion collection and the
    // editing step are cleared with them, while the export panel stays open.
    model->closeTools();
    EXPECT_FALSE(model->showEffects());
    EXPECT_FALSE(model->showMusic());
    EXPECT_FALSE(model->showMotion());
    EXPECT_EQ(model->motionCollection(), std::nullopt);
    EXPECT_EQ(model->editingStepID(), std::nullopt);
    EXPECT_TRUE(model->showExport());

    model->setVoiceState(VoiceState::idle());
    model->setFocusMode(true);
    model->openEditor(script.steps[1].id);
    EXPECT_TRUE(model->showSceneInspector());
    EXPECT_FALSE(model->focusMode());
    EXPECT_EQ(model->selectedStepID(), script.steps[1].id);
}
