#include "model/SceneCut.h"
#include "model/SceneTrim.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

DemoStep stepOf(double duration, StepAction action = StepAction::Wait{})
{
    DemoStep step;
    step.action = std::move(action);
    if (auto* wait = step.action.as<StepAction::Wait>())
        wait->seconds = duration;
    step.duration = duration;
    step.narration = QStringLiteral("Narration");
    return step;
}

DemoScript scriptOf(std::vector<DemoStep> steps)
{
    DemoScript script;
    script.steps = std::move(steps);
    return script;
}

Recording takeOf(const DemoScript& script)
{
    Recording take;
    take.duration = script.totalDuration();
    return take;
}

VoiceClip clipAt(const QUuid& step, double offset, double duration)
{
    VoiceClip clip;
    clip.stepID = step;
    clip.offset = offset;
    clip.duration = duration;
    return clip;
}

TEST(SceneCutTest, WhereAScriptCanBeSplit)
{
    const DemoScript script = scriptOf({stepOf(2), stepOf(0.9), stepOf(3)});
    const struct {
        double time;
        std::optional<std::pair<std::size_t, double>> place;
    } cases[] = {
        {0.5, std::pair<std::size_t, double>{0, 0.5}},
        {0.49, std::nullopt},
        {1.51, std::nullopt},
        {1.5, std::pair<std::size_t, double>{0, 1.5}},
        {2.45, std::nullopt}, // inside the 0.9 s scene
        {4.4, std::pair<std::size_t, double>{2, 1.5}},
        {5.9, std::nullopt},
        {6.0, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto place = SceneCut::position(script, c.time);
        ASSERT_EQ(place.has_value(), c.place.has_value()) << c.time;
        if (place) {
            EXPECT_EQ(place->first, c.place->first) << c.time;
            EXPECT_NEAR(place->second, c.place->second, 1e-9) << c.time;
        }
    }
    EXPECT_FALSE(SceneCut::make(script, std::nullopt, {}, {}, 1.0));
}

TEST(SceneCutTest, ActionsOfTheParts)
{
    const StepAction click = StepAction::Click{QStringLiteral("Start")};
    const struct {
        const char* name;
        DemoStep step;
        double at;
        StepAction a;
        StepAction b;
    } cases[] = {
        {"early click", stepOf(2, click), 0.6, StepAction::Wait{0.6}, click},
        {"late click", stepOf(2, click), 1.2, click, StepAction::Wait{0.8}},
        {"zoom", stepOf(2, StepAction::Zoom{}), 0.6, StepAction::Zoom{}, StepAction::Wait{1.4}},
        {"navigate", stepOf(3), 0.5, StepAction::Navigate{}, StepAction::Wait{2.5}},
        {"wait", stepOf(4), 1.0, StepAction::Wait{1}, StepAction::Wait{3}},
        {"3 s scene, threshold 0.9", stepOf(3, click), 0.9, StepAction::Wait{0.9}, click},
    };
    for (const auto& c : cases) {
        DemoStep step = c.step;
        if (std::string(c.name) == "navigate")
            step.action = StepAction::Navigate{};
        const DemoScript script = scriptOf({step});
        const auto cut = SceneCut::make(script, takeOf(script), {}, {}, c.at);
        ASSERT_TRUE(cut) << c.name;
        ASSERT_EQ(cut->script.steps.size(), 2u);
        EXPECT_EQ(cut->script.steps[0].action, c.a) << c.name;
        EXPECT_EQ(cut->script.steps[1].action, c.b) << c.name;
        EXPECT_EQ(cut->script.steps[0].id, step.id);
        EXPECT_EQ(cut->sourceID, step.id);
        EXPECT_EQ(cut->script.steps[1].id, cut->incomingID);
        EXPECT_NEAR(cut->script.steps[0].duration, c.at, 1e-9);
        EXPECT_NEAR(cut->script.steps[1].duration, step.duration - c.at, 1e-9);
    }
}

TEST(SceneCutTest, SlicesEffectsVoiceAndRegionsFollow)
{
    DemoStep before = stepOf(3);
    DemoStep scene = stepOf(2, StepAction::Click{QStringLiteral("Go")});
    StepEffect spanning;
    spanning.start = 0.2;
    spanning.end = 0.8;
    StepEffect late;
    late.start = 0.7;
    late.end = 0.9;
    scene.effects = {spanning, late};
    const DemoScript script = scriptOf({before, scene});
    Recording take = takeOf(script);
    take.events = {{3.5, {1, 1}, true, std::nullopt}};
    take.microphone = MicrophoneTake{};
    take.microphone->corrections[scene.id] = "typed";
    const std::map<QUuid, VoiceClip> voice{{scene.id, clipAt(scene.id, 1.5, 0.4)}};
    const ZoomRegion region{QUuid::createUuid(), scene.id, 3.0, 5.0, std::nullopt, {0.5, 0.5}, std::nullopt};
    const ZoomRegion other{QUuid::createUuid(), before.id, 1.0, 2.0, std::nullopt, {0.5, 0.5}, std::nullopt};

    const auto cut = SceneCut::make(script, take, voice, {other, region}, 4.0);
    ASSERT_TRUE(cut);
    const DemoStep& a = cut->script.steps[1];
    const DemoStep& b = cut->script.steps[2];

    // Implied slices are filled in and the split one is replaced by its two halves.
    EXPECT_EQ(cut->recording.slices, (std::vector<SourceRange>{{0, 3, 3, {}}, {3, 1, 1, {}}, {4, 1, 1, {}}}));
    EXPECT_EQ(cut->recording.events, take.events);
    EXPECT_DOUBLE_EQ(cut->recording.duration, 5);
    EXPECT_EQ(cut->recording.microphone->corrections.at(b.id), "");

    ASSERT_EQ(a.effects.size(), 1u);
    EXPECT_EQ(a.effects[0].id, spanning.id);
    EXPECT_NEAR(a.effects[0].start, 0.4, 1e-9);
    EXPECT_NEAR(a.effects[0].end, 1.0, 1e-9);
    ASSERT_EQ(b.effects.size(), 2u);
    EXPECT_NE(b.effects[0].id, spanning.id);
    EXPECT_NEAR(b.effects[0].start, 0.0, 1e-9);
    EXPECT_NEAR(b.effects[0].end, 0.6, 1e-9);

    // The clip starts after the cut: it moves to the second part.
    EXPECT_FALSE(a.narration);
    EXPECT_TRUE(b.narration);
    EXPECT_FALSE(cut->voice.contains(scene.id));
    EXPECT_NEAR(cut->voice.at(b.id).offset, 0.5, 1e-9);
    EXPECT_EQ(cut->voice.at(b.id).stepID, b.id);

    ASSERT_EQ(cut->regions.size(), 3u);
    EXPECT_EQ(cut->regions[0], other);
    EXPECT_EQ(cut->regions[1].id, region.id);
    EXPECT_DOUBLE_EQ(cut->regions[1].end, 4.0);
    EXPECT_NE(cut->regions[2].id, region.id);
    EXPECT_EQ(cut->regions[2].stepID, b.id);
    EXPECT_DOUBLE_EQ(cut->regions[2].start, 4.0);
    EXPECT_DOUBLE_EQ(cut->regions[2].end, 5.0);

    // A clip starting before the cut stays with the first part.
    const auto early = SceneCut::make(script, take, {{scene.id, clipAt(scene.id, 0.4, 0.4)}}, {}, 4.0);
    ASSERT_TRUE(early);
    EXPECT_TRUE(early->script.steps[1].narration);
    EXPECT_FALSE(early->script.steps[2].narration);
    EXPECT_NEAR(early->voice.at(scene.id).offset, 0.4, 1e-9);

    // Slices that do not match the steps refuse the cut.
    Recording mismatched = take;
    mismatched.slices = {{0, 5, 5, {}}};
    EXPECT_FALSE(SceneCut::make(script, mismatched, {}, {}, 4.0));
}

TEST(SceneTrimTest, HowMuchMayGo)
{
    const DemoScript script = scriptOf({stepOf(3)});
    const QUuid id = script.steps[0].id;
    const struct {
        double keeping;
        bool works;
    } cases[] = {{0.5, true}, {0.49, false}, {2.99, true}, {2.999, false}, {std::nan(""), false}, {3.5, false}};
    for (const auto& c : cases)
        for (const auto edge : {SceneTrim::Edge::head, SceneTrim::Edge::tail})
            EXPECT_EQ(SceneTrim::make(script, takeOf(script), {}, {}, 30, id, edge, c.keeping).has_value(), c.works)
                << c.keeping;
    EXPECT_FALSE(SceneTrim::make(script, std::nullopt, {}, {}, 30, id, SceneTrim::Edge::tail, 2));
    EXPECT_FALSE(SceneTrim::make(script, takeOf(script), {}, {}, 30, QUuid::createUuid(), SceneTrim::Edge::tail, 2));
}

TEST(SceneTrimTest, TailTrim)
{
    const DemoScript script = scriptOf({stepOf(10), stepOf(3), stepOf(2)});
    const QUuid id = script.steps[1].id;
    Recording take = takeOf(script);
    take.events = {
        {10.5, {1, 1}, false, std::nullopt}, {12.5, {2, 2}, true, std::nullopt}, {13.2, {3, 3}, false, std::nullopt}};
    const ZoomRegion inside{QUuid::createUuid(), id, 12.2, 12.9, std::nullopt, {0.5, 0.5}, std::nullopt};
    const ZoomRegion after{QUuid::createUuid(), script.steps[2].id, 13.5, 14.5, std::nullopt, {0.5, 0.5}, std::nullopt};
    const auto trim
        = SceneTrim::make(script, take, {{id, clipAt(id, 2.5, 1)}}, {inside, after}, 30, id, SceneTrim::Edge::tail, 2);
    ASSERT_TRUE(trim);
    EXPECT_NEAR(trim->previewTime, 11.966666666666667, 1e-9);
    EXPECT_DOUBLE_EQ(trim->script.steps[1].duration, 2);
    EXPECT_EQ(trim->script.steps[1].action, (StepAction{StepAction::Wait{2}}));
    EXPECT_DOUBLE_EQ(trim->recording.duration, 14);
    EXPECT_EQ(trim->recording.slices[1], (SourceRange{10, 2, 2, {}}));
    EXPECT_EQ(trim->recording.slices[2], (SourceRange{13, 2, 2, {}}));
    // A clip starting after the new end moves back to end with the scene.
    EXPECT_DOUBLE_EQ(trim->voice.at(id).offset, 1);
    // The removed stretch is [12, 13): the pointer there is carried to 12.
    const std::vector<InteractionEvent> events{
        {10.5, {1, 1}, false, std::nullopt}, {12, {2, 2}, false, std::nullopt}, {12.2, {3, 3}, false, std::nullopt}};
    EXPECT_EQ(trim->recording.events, events);
    // A region inside the removed stretch goes; a later one moves back by the removed second.
    ASSERT_EQ(trim->regions.size(), 1u);
    EXPECT_EQ(trim->regions[0].id, after.id);
    EXPECT_DOUBLE_EQ(trim->regions[0].start, 12.5);
    EXPECT_DOUBLE_EQ(trim->regions[0].end, 13.5);
}

TEST(SceneTrimTest, HeadTrim)
{
    const DemoScript script = scriptOf({stepOf(10), stepOf(3)});
    const QUuid id = script.steps[1].id;
    StepEffect effect;
    effect.start = 0.5;
    effect.end = 1.0;
    DemoScript withEffect = script;
    withEffect.steps[1].effects = {effect};
    Recording take = takeOf(script);
    take.events
        = {{9.5, {1, 1}, false, std::nullopt}, {10.4, {2, 2}, false, std::nullopt}, {12.5, {3, 3}, true, std::nullopt}};
    const ZoomRegion inside{QUuid::createUuid(), id, 10.1, 10.9, std::nullopt, {0.5, 0.5}, std::nullopt};
    const ZoomRegion across{QUuid::createUuid(), id, 10.5, 12.5, std::nullopt, {0.5, 0.5}, std::nullopt};
    const auto trim = SceneTrim::make(
        withEffect, take, {{id, clipAt(id, 0.5, 1)}}, {inside, across}, 30, id, SceneTrim::Edge::head, 2);
    ASSERT_TRUE(trim);
    EXPECT_DOUBLE_EQ(trim->previewTime, 10);
    EXPECT_EQ(trim->recording.slices[1], (SourceRange{11, 2, 2, {}}));
    const std::vector<InteractionEvent> events{
        {9.5, {1, 1}, false, std::nullopt}, {10, {2, 2}, false, std::nullopt}, {11.5, {3, 3}, true, std::nullopt}};
    EXPECT_EQ(trim->recording.events, events);
    ASSERT_EQ(trim->regions.size(), 1u);
    EXPECT_EQ(trim->regions[0].id, across.id);
    EXPECT_DOUBLE_EQ(trim->regions[0].start, 10);
    EXPECT_DOUBLE_EQ(trim->regions[0].end, 11.5);
    EXPECT_DOUBLE_EQ(trim->voice.at(id).offset, 0);
    ASSERT_EQ(trim->script.steps[1].effects.size(), 1u);
    EXPECT_EQ(trim->script.steps[1].effects[0].id, effect.id);
    EXPECT_NEAR(trim->script.steps[1].effects[0].start, 0.25, 1e-9);
}

TEST(SceneTrimTest, ProjectValuesAndItsFrameRate)
{
    ProjectFile project;
    project.script = scriptOf({stepOf(10), stepOf(3)});
    project.recording = takeOf(project.script);
    project.output.fps = 30;
    const QUuid id = project.script.steps[1].id;
    const auto trim = SceneTrim::make(project, id, SceneTrim::Edge::tail, 2);
    ASSERT_TRUE(trim);
    EXPECT_NEAR(trim->previewTime, 11.966666666666667, 1e-9);
    // A project whose recording has no slices gets implied ones.
    EXPECT_EQ(trim->recording.slices, (std::vector<SourceRange>{{0, 10, 10, {}}, {10, 2, 2, {}}}));
    const auto cut = SceneCut::make(project, 5);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->recording.slices.size(), 3u);
    project.recording.reset();
    EXPECT_FALSE(SceneTrim::make(project, id, SceneTrim::Edge::tail, 2));
}

TEST(SceneTrimTest, ClipRunningPastTheNewEndEndsWithItsScene)
{
    // Scenes of 3, 4 and 2 s; the middle one is trimmed to 3 s, so it runs from 3 to 6 s.
    const DemoScript script = scriptOf({stepOf(3), stepOf(4), stepOf(2)});
    const QUuid id = script.steps[1].id;
    const struct {
        double offset;
        double length;
        double expected;
    } cases[] = {
        {0.5, 2.5, 0.5}, // fits: unchanged
        {1.5, 2.0, 1.0}, // would run 0.5 s into the next scene
        {2.5, 1.0, 2.0}, // runs 0.5 s past the new end
        {3.2, 0.5, 2.5}, // starts after the new end
        {0.5, 4.0, -1.0}, // longer than the scene: starts before it to end with it
        {0.0, 7.0, -3.0}, // longer than the film up to there: starts with the film
    };
    for (const auto& c : cases) {
        const auto trim = SceneTrim::make(
            script, takeOf(script), {{id, clipAt(id, c.offset, c.length)}}, {}, 30, id, SceneTrim::Edge::tail, 3);
        ASSERT_TRUE(trim);
        const VoiceClip& clip = trim->voice.at(id);
        EXPECT_DOUBLE_EQ(clip.offset, c.expected) << c.offset << " " << c.length;
        const double start = trim->script.startTimes()[1] + clip.offset;
        EXPECT_GE(start, 0) << "starts before the film";
        if (c.length <= 6) {
            EXPECT_DOUBLE_EQ(start + clip.duration, 6) << "ends with its scene";
        }
    }
}

} // namespace
} // namespace kestrava
