/*
 * Runs the edits that move voice clips, stretch scenes around them or remove them, on a script of
 * three two-second scenes. ThreeScenes puts its script and clips into the model through seam() and
 * keeps its own copy of the script, so a test can tell whether a command changed anything. Clip
 * offsets count from the start of their scene, while moveVoice takes a time in the whole video.
 * Undo checks compare with a count read after the setup.
 */
#include "VoiceFixture.h"
#include "model/SampleProject.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Three two-second scenes; the middle one's one-second line starts with its scene.
struct ThreeScenes {
    VoiceModel model{speechWithKey(std::nullopt)};
    DemoScript script = narratedScript({QStringLiteral("One."), QStringLiteral("Two."), QStringLiteral("Three.")}, 2.0);

    // The first scene gets no clip, so id(0) serves as a step without a voice. Only the middle
    // clip's length varies.
    explicit ThreeScenes(double middleLength = 1.0)
    {
        seam(*model).setScript(script);
        seam(*model).setVoice({{script.steps[1].id, currentClip(script.steps[1], middleLength)},
            {script.steps[2].id, currentClip(script.steps[2], 1.0)}});
    }

    const QUuid& id(std::size_t index) const { return script.steps[index].id; }
    // Throws for a scene without a clip, as at() finds no entry; with the clips set above that is
    // scene 0.
    double offset(std::size_t index) const { return model->voice().at(id(index)).offset; }
};

} // namespace

TEST(MoveVoice, KeepsTheClipInsideTheVideo)
{
    struct Case {
        const char* name;
        double length;
        double time;
        double offset; // from the middle scene's start at 2 s
    };
    // The video lasts 6 s. A one-second clip sent to 10 s is held at 5 s, which is 3 s after its
    // scene's start at 2 s. A clip of 7 s fits nowhere, so it starts at 0, an offset of -2.
    for (const Case item : {Case{"inside", 1.0, 3.0, 1.0}, Case{"before the start", 1.0, -1.0, -2.0},
             Case{"past the end", 1.0, 10.0, 3.0}, Case{"longer than the video", 7.0, 3.0, -2.0}}) {
        SCOPED_TRACE(item.name);
        ThreeScenes scenes(item.length);
        const VoiceClips before = scenes.model->voice();
        scenes.model->moveVoice(scenes.id(1), item.time);
        EXPECT_DOUBLE_EQ(scenes.offset(1), item.offset);
        EXPECT_EQ(scenes.model->history().undoName(), QStringLiteral("Move Voice"));
        scenes.model->performHistory(false);
        EXPECT_EQ(scenes.model->voice(), before);
    }
}

TEST(MoveVoice, MovesOfOneClipMergeAndOthersDoNot)
{
    ThreeScenes scenes;
    const auto start = scenes.model->history().undoCount();
    scenes.model->moveVoice(scenes.id(1), 2.5);
    // The same pause comes before the move that merges and the one that does not, so it is the
    // change of clip that starts a new entry, not the time gone by.
    scenes.model.clock.advance(0.3);
    scenes.model->moveVoice(scenes.id(1), 2.8);
    EXPECT_EQ(scenes.model->history().undoCount(), start + 1);
    scenes.model.clock.advance(0.3);
    scenes.model->moveVoice(scenes.id(2), 4.5);
    EXPECT_EQ(scenes.model->history().undoCount(), start + 2);

    // The first step back undoes the last clip's move, the second both moves of the middle clip
    // together.
    scenes.model->performHistory(false);
    scenes.model->performHistory(false);
    EXPECT_EQ(scenes.offset(1), 0);
    EXPECT_EQ(scenes.offset(2), 0);
}

TEST(MoveVoice, IsRefusedWhileLongWorkHoldsTheProject)
{
    ThreeScenes scenes;
    const auto start = scenes.model->history().undoCount();
    seam(*scenes.model).setProgressLabel(QStringLiteral("Reading website…"));
    scenes.model->moveVoice(scenes.id(1), 3.0);
    EXPECT_EQ(scenes.offset(1), 0);
    EXPECT_EQ(scenes.model->history().undoCount(), start);
    // An absent clip or step is ignored too.
    seam(*scenes.model).setProgressLabel(std::nullopt);
    // The label is cleared first, so these calls are turned down for the missing clip or step and
    // not for running work.
    scenes.model->moveVoice(scenes.id(0), 3.0);
    scenes.model->moveVoice(QUuid::createUuid(), 3.0);
    EXPECT_EQ(scenes.model->history().undoCount(), start);
}

TEST(VoicePlaces, ALineStartsWithItsSceneMovedByItsOffsetNotBeforeTheVideo)
{
    ThreeScenes scenes;
    const std::vector<DemoStep>& steps = scenes.script.steps;
    // The first line starts a second before the video; the middle one has no clip; the last one, 2.5 s from 4.5 s,
    // runs past the end at 6 s.
    seam(*scenes.model).setVoice({{steps[0].id, currentClip(steps[0], 1.0, -1.0)},
        {steps[2].id, currentClip(steps[2], 2.5, 0.5)}});
    const std::map<QUuid, VoicePlace> places = scenes.model->voicePlaces();
    ASSERT_EQ(places.size(), 3u);
    // 0 s less the 1 s offset is held at 0, and that alone does not set the flag.
    EXPECT_EQ(places.at(steps[0].id), (VoicePlace{0, false}));
    EXPECT_EQ(places.at(steps[1].id), (VoicePlace{2, false}));
    // The scene starts at 4 s and the offset adds 0.5 s; the line would end at 7 s, so the flag is
    // set.
    EXPECT_EQ(places.at(steps[2].id), (VoicePlace{4.5, true}));
}

TEST(FitStepsToVoice, LengthensOnlyWhatDoesNotFit)
{
    ThreeScenes fitting;
    const auto start = fitting.model->history().undoCount();
    fitting.model->fitStepsToVoice();
    // One-second lines fit two-second scenes, and a fit with nothing to do leaves no undo entry.
    EXPECT_EQ(fitting.model->history().undoCount(), start);
    EXPECT_EQ(fitting.model->script(), fitting.script);

    ThreeScenes scenes(3.0);
    scenes.model->fitStepsToVoice();
    EXPECT_EQ(scenes.model->history().undoName(), QStringLiteral("Fit Steps to Voice"));
    // The scene grows to its 3 s line plus 0.2 s. The scene after it keeps its own length.
    EXPECT_NEAR(scenes.model->script().steps[1].duration, 3.2, 1e-9);
    EXPECT_EQ(scenes.model->script().steps[2].duration, 2.0);
    scenes.model->performHistory(false);
    EXPECT_EQ(scenes.model->script(), scenes.script);
}

TEST(PaceVoice, ActsOnlyOnCurrentClips)
{
    ThreeScenes scenes;
    // Stale clips only: nothing changes, not even the clips.
    seam(*scenes.model).editScript([](DemoScript& script) {
        // The clips were made for the earlier texts, so new narration in each step makes them all
        // stale.
        for (DemoStep& step : script.steps)
            step.narration = QStringLiteral("Edited.");
    });
    const VoiceClips stale = scenes.model->voice();
    const DemoScript edited = scenes.model->script();
    scenes.model->paceVoice();
    EXPECT_EQ(scenes.model->voice(), stale);
    EXPECT_EQ(scenes.model->script(), edited);

    // Linked current clips: the scenes close up around the lines and the regions follow.
    ThreeScenes linked;
    // The link says that the middle line runs on into the last scene's line.
    seam(*linked.model).editVoice([&](VoiceClips& clips) { clips.at(linked.id(1)).continuation = linked.id(2); });
    linked.model->paceVoice();
    EXPECT_LT(linked.model->script().totalDuration(), linked.script.totalDuration());
    EXPECT_NEAR(linked.offset(1), 0.065, 1e-9);
    EXPECT_EQ(linked.model->regions(), SampleProject::zoomRegions(linked.model->script(), {}));
}

TEST(SetNarration, BlankTextRemovesTheLineAndItsClip)
{
    ThreeScenes scenes;
    // The link points at the clip removed below, so the removal has to clear it as well.
    seam(*scenes.model).editVoice([&](VoiceClips& clips) { clips.at(scenes.id(1)).continuation = scenes.id(2); });
    scenes.model->setNarration(scenes.id(2), QStringLiteral("Three, said again."));
    // New words keep the old clip and only mark it stale; blank text is what deletes it.
    EXPECT_TRUE(scenes.model->voice().contains(scenes.id(2)));
    EXPECT_TRUE(scenes.model->voiceIsStale(scenes.model->script().steps[2]));

    scenes.model->setNarration(scenes.id(2), QStringLiteral("   "));
    EXPECT_FALSE(scenes.model->script().steps[2].narration);
    EXPECT_FALSE(scenes.model->voice().contains(scenes.id(2)));
    EXPECT_FALSE(scenes.model->voice().at(scenes.id(1)).continuation);
    // One step back returns the replaced text, not the original "Three.", so the two changes of
    // this line are separate entries.
    scenes.model->performHistory(false);
    EXPECT_EQ(scenes.model->script().steps[2].narration, QStringLiteral("Three, said again."));
}
