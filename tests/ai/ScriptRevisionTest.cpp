/*
 * Follows a script edit through ScriptRevision. context describes the scenes as JSON, parse reads
 * an answer back, applying changes captions, narrations, durations and effects, and reframing
 * turns the zoom values into zoom regions. Scenes are matched by an index that starts at 1.
 * applying refuses the whole answer if one part does not fit, whereas reframing skips a scene
 * number it cannot find.
 */
#include "ai/ScriptRevision.h"

#include "model/PlannerError.h"
#include "support/StepOf.h"

#include <gtest/gtest.h>

using namespace kestrava;
using test::stepOf;

namespace {

// The tests lean on these values: the scenes last 2, 3 and 1.5 seconds and so start at 0, 2 and 5.
// Only the first has a caption and only the second a narration.
std::vector<DemoStep> threeSteps()
{
    DemoStep first = stepOf(StepAction::Navigate{}, 2);
    first.caption = QStringLiteral("Welcome");
    DemoStep second = stepOf(StepAction::Click{QStringLiteral("Pricing")}, 3);
    second.narration = QStringLiteral("Open the plans.");
    DemoStep third = stepOf(StepAction::Wait{1.5}, 1.5);
    return {first, second, third};
}

ScriptRevision revision(const std::string& answer)
{
    return ScriptRevision::parse(QString::fromStdString(answer));
}

// The detail of the invalidPlan error that applying `answer` raises, or "" when it applies.
std::string refusal(const std::string& answer, const std::vector<DemoStep>& steps = threeSteps())
{
    try {
        revision(answer).applying(steps);
    } catch (const PlannerError& error) {
        // Checked inside the helper, so an error of the wrong kind fails the test even when its
        // detail matches.
        EXPECT_EQ(error.kind(), PlannerError::Case::invalidPlan);
        return error.payload().toStdString();
    }
    return {};
}

// The 1.6 passed on is the zoom reported for a region that has no scale of its own.
Json contextOf(const std::vector<DemoStep>& steps, const std::optional<QUuid>& selected,
    const std::map<QUuid, VoiceClip>& clips, const std::vector<ZoomRegion>& regions)
{
    return parseJson(ScriptRevision::context(steps, selected, clips, regions, 1.6).toStdString());
}

} // namespace

TEST(ScriptRevision, ContextDescribesEveryScene)
{
    auto steps = threeSteps();
    // Captions are shortened in the context: of these 100 characters 86 are expected back.
    steps[0].caption = QString(100, u'c');
    VoiceClip clip;
    // voiceEnd is offset plus duration, rounded up to a tenth: 0.2 + 3.01 = 3.21 becomes 3.3.
    clip.offset = 0.2;
    clip.duration = 3.01;
    VoiceClip exact;
    exact.offset = 1;
    // The sum lies a hair above 3 through floating-point error. Plain rounding up would report
    // 3.1, but 3.0 is expected.
    exact.duration = 2.0000000000000004;
    // Both regions belong to the second scene and the first in the list decides: its unset scale
    // gives 1.6, not the 3 of the later one.
    ZoomRegion unscaled;
    unscaled.stepID = steps[1].id;
    ZoomRegion later;
    later.stepID = steps[1].id;
    later.scale = 3;
    const Json context
        = contextOf(steps, steps[1].id, {{steps[0].id, clip}, {steps[1].id, exact}}, {unscaled, later});

    ASSERT_EQ(context.size(), 3u);
    EXPECT_EQ(context[0], Json::parse(R"({"index": 1, "selected": false, "seconds": 2, "caption": ")"
                                      + std::string(86, 'c') + R"(", "narration": "", "action": "navigate",
                                      "voiceEnd": 3.3, "zoom": 1})"));
    EXPECT_EQ(context[1]["selected"], true);
    EXPECT_DOUBLE_EQ(context[1]["voiceEnd"].get<double>(), 3.0);
    EXPECT_DOUBLE_EQ(context[1]["zoom"].get<double>(), 1.6);
    EXPECT_EQ(context[1]["action"], "click");
    // A scene without a voice clip leaves the field out rather than reporting 0.
    EXPECT_FALSE(context[2].contains("voiceEnd"));
    EXPECT_EQ(context[2]["action"], "wait");
}

TEST(ScriptRevision, ContextRefusesLongScripts)
{
    // Two separate limits are tested. 61 scenes are one too many, as the last check accepts 60.
    // The other script has 60 scenes but 60 × (150 + 86) = 14160 characters of narration and
    // caption, which is too much text.
    std::vector<DemoStep> many(61, stepOf(StepAction::Navigate{}, 1));
    std::vector<DemoStep> wordy(60, stepOf(StepAction::Navigate{}, 1));
    for (DemoStep& step : wordy)
        step.narration = QString(150, u'n');
    for (DemoStep& step : wordy)
        step.caption = QString(86, u'c');
    for (const auto* steps : {&many, &wordy}) {
        try {
            ScriptRevision::context(*steps, std::nullopt, {}, {}, 1.6);
            ADD_FAILURE();
        } catch (const PlannerError& error) {
            EXPECT_EQ(error.kind(), PlannerError::Case::api);
            EXPECT_STREQ(error.what(), "Try a shorter script for AI edits.");
        }
    }
    EXPECT_NO_THROW(ScriptRevision::context(std::vector<DemoStep>(60, stepOf(StepAction::Navigate{}, 1)),
        std::nullopt, {}, {}, 1.6));
}

TEST(ScriptRevision, ParsesTheBracedSpan)
{
    // Prose and code fences around the braces are ignored. A null caption counts as absent, so
    // toJson leaves it out.
    const ScriptRevision parsed = revision("Sure!\n```json\n{\"steps\": [{\"index\": 2, \"caption\": null, "
                                           "\"zoom\": 2}]}\n```");
    ASSERT_EQ(parsed.steps.size(), 1u);
    EXPECT_EQ(parsed.steps[0].index, 2);
    EXPECT_FALSE(parsed.steps[0].caption);
    EXPECT_EQ(parsed.steps[0].zoom, 2.0);
    EXPECT_EQ(parsed.steps[0].toJson(), Json::parse(R"({"index": 2, "zoom": 2.0})"));

    try {
        // The closing brace comes before the opening one, so there is no span to parse, and the
        // user gets advice instead of a complaint about the form.
        revision("I can't do that } {");
        ADD_FAILURE();
    } catch (const PlannerError& error) {
        EXPECT_STREQ(error.what(), "Could not read the generated plan. Ask for a specific caption or narration change.");
    }
    // The parser's findings go to the log; the user reads one sentence.
    for (const char* answer : {R"({"lines": []})", R"({"steps": [{"caption": "x"}]})",
             R"({"steps": [{"index": 1, "caption": "cut sh})", R"({"steps": [{"index": 1, "duration": 1e999}]})"}) {
        // The answers lack the steps, lack an index, break off inside a string, or hold a number
        // too large for a double. The broken-off one still ends in a brace, so it gets as far as
        // the JSON parser.
        try {
            revision(answer);
            ADD_FAILURE() << answer;
        } catch (const PlannerError& error) {
            EXPECT_STREQ(error.what(), "Could not read the generated plan. the reply is not in the expected form")
                << answer;
        }
    }
}

TEST(ScriptRevision, AppliesCaptionsNarrationsAndDurations)
{
    const auto steps = threeSteps();
    const auto revised = revision(R"({"steps": [
        {"index": 1, "caption": "  Meet \t the\n  team  "},
        {"index": 2, "narration": "   ", "duration": 2.125},
        {"index": 3, "caption": "   ", "duration": 2.124}]})")
                             .applying(steps);
    // Runs of spaces, tabs and line breaks shrink to one space and the ends are trimmed.
    EXPECT_EQ(revised[0].caption, QStringLiteral("Meet the team"));
    // Blank text clears a field: scene 2 had a narration before the edit.
    EXPECT_FALSE(revised[1].narration);
    // Durations are rounded to hundredths, with halves going up: 2.125 becomes 2.13 and 2.124
    // becomes 2.12.
    EXPECT_DOUBLE_EQ(revised[1].duration, 2.13);
    EXPECT_FALSE(revised[2].caption);
    EXPECT_DOUBLE_EQ(revised[2].duration, 2.12);
    // A wait step stores its length twice, so the action has to follow the new duration.
    EXPECT_DOUBLE_EQ(revised[2].action.as<StepAction::Wait>()->seconds, 2.12);
    // The id must survive an edit, because voice clips and zoom regions find their scene by it.
    EXPECT_EQ(revised[0].id, steps[0].id);

    const auto cut = revision(R"({"steps": [{"index": 1, "caption": ")" + std::string(100, 'x')
        + R"(", "narration": ")" + std::string(300, 'y') + R"("}]})")
                         .applying(steps);
    // Overlong text is cut rather than refused, at 92 characters for a caption and 240 for a
    // narration.
    EXPECT_EQ(cut[0].caption->size(), 92);
    EXPECT_EQ(cut[0].narration->size(), 240);
}

TEST(ScriptRevision, RefusesWhatCannotApply)
{
    // With three scenes, 0 and 4 are out of range, and naming a scene twice is refused too.
    // Durations from 0.5 to 20 and zooms from 1 to 4 are allowed, and the rows with exactly 0.5
    // and 20 show that those ends count as valid. "Welcome" and 3 seconds are what the scenes
    // already have, so that answer changes nothing and is refused like an empty one.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"steps": [{"index": 0, "caption": "x"}]})", "The scene numbers didn\u2019t match. No changes were made."},
        {R"({"steps": [{"index": 4, "caption": "x"}]})", "The scene numbers didn\u2019t match. No changes were made."},
        {R"({"steps": [{"index": 1, "caption": "x"}, {"index": 1, "caption": "y"}]})",
            "The scene numbers didn\u2019t match. No changes were made."},
        {R"({"steps": [{"index": 1, "duration": 0.49}]})", "Each scene must last between 0.5 and 20 seconds."},
        {R"({"steps": [{"index": 1, "duration": 20.01}]})", "Each scene must last between 0.5 and 20 seconds."},
        {R"({"steps": [{"index": 1, "zoom": 0.99}]})", "Zoom must stay between 1\u00d7 and 4\u00d7."},
        {R"({"steps": [{"index": 1, "zoom": 4.01}]})", "Zoom must stay between 1\u00d7 and 4\u00d7."},
        {R"({"steps": [{"index": 1, "caption": "Welcome"}, {"index": 2, "duration": 3}]})",
            "Try a more specific edit."},
        {R"({"steps": []})", "Try a more specific edit."},
        {R"({"steps": [{"index": 1, "duration": 0.5}]})", ""},
        {R"({"steps": [{"index": 1, "duration": 20}]})", ""},
        {R"({"steps": [{"index": 2, "zoom": 2}]})", ""},
    };
    // An empty detail means the answer was applied.
    for (const auto& [answer, detail] : cases)
        EXPECT_EQ(refusal(answer), detail) << answer;
}

TEST(ScriptRevision, AddsEffectsUpToFourPerScene)
{
    auto steps = threeSteps();
    // Three effects leave room for one: the spotlight is added, and the outline is dropped without
    // an error.
    steps[1].effects = {StepEffect::defaults(StepEffect::Kind::badge), StepEffect::defaults(StepEffect::Kind::arrow),
        StepEffect::defaults(StepEffect::Kind::title)};
    const auto revised = revision(R"({"steps": [{"index": 2, "effects": [
        {"id": "00000000-0000-0000-0000-000000000001", "kind": "spotlight"}, {"kind": "outline"}]}]})")
                             .applying(steps);
    ASSERT_EQ(revised[1].effects.size(), 4u);
    EXPECT_EQ(revised[1].effects[3].kind, StepEffect::Kind::spotlight);
    // The id given in the answer is not taken over, so an answer cannot bring in an id of its own
    // choosing.
    EXPECT_NE(revised[1].effects[3].id, QUuid(QStringLiteral("00000000-0000-0000-0000-000000000001")));
}

TEST(ScriptRevision, ReframesZoomRegions)
{
    DemoScript script;
    script.steps = threeSteps();
    ZoomRegion first;
    first.stepID = script.steps[0].id;
    first.scale = 1.5;
    ZoomRegion second = first;
    // The copy would otherwise share the first region's id; scene 1 now has two distinct regions.
    second.id = QUuid::createUuid();
    ZoomRegion other;
    other.stepID = script.steps[2].id;

    // Scene 2 has no region yet, so one is appended after the existing two. Scene 9 does not exist
    // and is skipped.
    const auto added = revision(R"({"steps": [{"index": 2, "zoom": 2}, {"index": 9, "zoom": 3}]})")
                           .reframing({first, other}, script);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[2].stepID, script.steps[1].id);
    // The new region spans its whole scene: scene 1 lasts 2 seconds and scene 2 lasts 3, hence 2
    // to 5.
    EXPECT_DOUBLE_EQ(added[2].start, 2);
    EXPECT_DOUBLE_EQ(added[2].end, 5);
    EXPECT_EQ(added[2].scale, 2.0);
    EXPECT_EQ(added[2].focus, QPointF(0.5, 0.5));
    EXPECT_FALSE(added[2].manualFocus);

    // With several regions on a scene only the first is rescaled, and the other keeps 1.5.
    const auto rescaled = revision(R"({"steps": [{"index": 1, "zoom": 2.5}]})").reframing({first, second}, script);
    EXPECT_EQ(rescaled[0].scale, 2.5);
    EXPECT_EQ(rescaled[1].scale, 1.5);

    // Zoom 1 removes both regions of scene 1, though they are not neighbours in the list. Scene 3
    // is edited without a zoom, so its region stays.
    const auto removed = revision(R"({"steps": [{"index": 1, "zoom": 1}, {"index": 3, "caption": "x"}]})")
                             .reframing({first, other, second}, script);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].id, other.id);
}
