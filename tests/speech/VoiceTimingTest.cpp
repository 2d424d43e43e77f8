/*
 * Checks the arithmetic that fits recorded lines to the scenes of a demo script, with made-up
 * clips and no audio. The helpers build a script and a map of clips keyed by step id; placed and
 * conflicts read them, fit returns a script with longer steps, and paced returns a script with new
 * durations and also writes offsets and pace into the clips passed to it. Times are in seconds
 * from the start of the film, clip offsets count from the start of the clip's own step, and
 * picture budgets are in milliseconds.
 */
#include "speech/VoiceTiming.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// Steps get the narration "Line." by default, so that a clip made from them has matching text.
DemoStep step(StepAction action, double duration, std::optional<QString> narration = QStringLiteral("Line."),
    std::optional<QString> caption = std::nullopt)
{
    DemoStep result;
    result.action = std::move(action);
    result.duration = duration;
    result.narration = std::move(narration);
    result.caption = std::move(caption);
    return result;
}

DemoStep click(double duration)
{
    return step(StepAction::Click{QStringLiteral("#go")}, duration);
}

// Takes its text from the step's narration as it is now, so the clip counts as current until one
// of the two changes. continuation holds the id of the step whose clip carries straight on from
// this one.
VoiceClip clip(const DemoStep& owner, double duration, double offset = 0, std::optional<QUuid> continuation = {})
{
    VoiceClip result;
    result.stepID = owner.id;
    result.text = owner.narration.value_or(QString());
    result.duration = duration;
    result.offset = offset;
    result.url = QUrl::fromLocalFile(
        QStringLiteral("/voice/") + owner.id.toString(QUuid::WithoutBraces) + QStringLiteral(".caf"));
    result.continuation = continuation;
    return result;
}

DemoScript scriptOf(std::vector<DemoStep> steps)
{
    DemoScript script;
    script.steps = std::move(steps);
    return script;
}

// Keyed by step id, so a second clip for the same step would replace the first.
VoiceTiming::Clips clipsOf(std::vector<VoiceClip> clips)
{
    VoiceTiming::Clips result;
    for (auto& c : clips)
        result.insert_or_assign(c.stepID, std::move(c));
    return result;
}

std::vector<double> durations(const DemoScript& script)
{
    std::vector<double> result;
    for (const DemoStep& s : script.steps)
        result.push_back(s.duration);
    return result;
}

} // namespace

TEST(VoiceTiming, PlacingFloorsAtZeroKeepsScriptOrderAndIgnoresStrayClips)
{
    const DemoScript script = scriptOf({click(2), click(2), click(2)});
    DemoStep gone = click(1);
    // The scenes start at 0, 2 and 4 s. The first clip would start at -0.3 and is held at 0; the
    // second starts at 2 + 1 = 3 and the third at 4 - 1 = 3. The tie keeps script order, and the
    // clip whose step is not in the script is left out.
    const auto clips = clipsOf(
        {clip(script.steps[0], 1, -0.3), clip(script.steps[1], 1, 1.0), clip(script.steps[2], 1, -1.0), clip(gone, 1)});
    const auto placed = VoiceTiming::placed(clips, script);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].start, 0);
    EXPECT_EQ(placed[0].clip.stepID, script.steps[0].id);
    EXPECT_EQ(placed[1].start, 3);
    EXPECT_EQ(placed[1].clip.stepID, script.steps[1].id);
    EXPECT_EQ(placed[2].start, 3);
    EXPECT_EQ(placed[2].clip.stepID, script.steps[2].id);
}

TEST(VoiceTiming, AClipPulledBeforeItsSceneIsCutAtTheSceneEnd)
{
    // Scenes of 2, 3 and 2 s; the clip belongs to the middle one, which ends at 5 s.
    const struct {
        double offset;
        double duration;
        std::optional<double> end;
    } cases[] = {
        {0.5, 4.0, std::nullopt}, // starts in its scene: runs on, a conflict to fit
        {-1.0, 4.0, std::nullopt}, // ends with its scene
        {-1.0, 4.004, std::nullopt}, // within five milliseconds of it
        {-2.0, 6.0, 5.0}, // longer than the film up to the scene's end
        {-3.0, 9.0, 5.0}, // pulled before the film: starts with it, still cut
    };
    for (const auto& c : cases) {
        const DemoScript script = scriptOf({click(2), click(3), click(2)});
        // With offset -2 the clip runs from 0 to 6 s and is cut at 5. With offset -1 and 4.004 s
        // it runs from 1 to 5.004, close enough to the scene's end to need no cut.
        const auto placed = VoiceTiming::placed(clipsOf({clip(script.steps[1], c.duration, c.offset)}), script);
        ASSERT_EQ(placed.size(), 1u);
        // With offset -3 the sum is -1, so the start is held at 0.
        EXPECT_EQ(placed[0].start, std::max(2 + c.offset, 0.0)) << c.offset;
        EXPECT_EQ(placed[0].end, c.end) << c.offset << " " << c.duration;
    }
}

TEST(VoiceTiming, ConflictsAllowFiveMilliseconds)
{
    struct Case {
        double firstDuration;
        double lastDuration;
        std::set<int> expected;
    };
    // The second clip starts at 2 s, so a first clip of 2.004 s is tolerated and one of 2.006 s is
    // a conflict. The last clip is measured against the end of the film: 2 + 2.006 passes 4 s by
    // more than 5 ms.
    const std::vector<Case> cases{
        {2.004, 2.0, {}},
        {2.006, 2.0, {0}},
        {2.0, 2.006, {1}},
        {2.0, 2.004, {}},
    };
    for (const Case& c : cases) {
        const DemoScript script = scriptOf({click(2), click(2)});
        DemoStep gone = click(1);
        // The 50 s clip belongs to no step of the script and must not be reported.
        const auto clips
            = clipsOf({clip(script.steps[0], c.firstDuration), clip(script.steps[1], c.lastDuration), clip(gone, 50)});
        std::set<QUuid> expected;
        for (const int i : c.expected)
            expected.insert(script.steps[static_cast<std::size_t>(i)].id);
        EXPECT_EQ(VoiceTiming::conflicts(clips, script), expected) << c.firstDuration << " " << c.lastDuration;
    }
}

TEST(VoiceTiming, FitLengthensOverrunningStepsToTenths)
{
    {
        // A step needs its line plus a pause of 0.15 s, rounded up to a tenth: 2.5 + 0.15 = 2.65
        // becomes 2.7. The second line fits with room to spare, so its step keeps 2 s.
        const DemoScript script = scriptOf({click(2), click(2)});
        const auto clips = clipsOf({clip(script.steps[0], 2.5), clip(script.steps[1], 1.0)});
        EXPECT_EQ(durations(VoiceTiming::fit(script, clips)), (std::vector<double>{2.7, 2.0}));
    }
    {
        // The first clip continues into the next, so no pause is needed between them and a 2 s
        // line may fill its 2 s step.
        DemoScript script = scriptOf({click(2), click(2)});
        const auto clips = clipsOf({clip(script.steps[0], 2.0, 0, script.steps[1].id), clip(script.steps[1], 1.0)});
        EXPECT_EQ(durations(VoiceTiming::fit(script, clips)), (std::vector<double>{2.0, 2.0}));
    }
    {
        // The following steps have no clips, so the line may run on over them; 3.5 s ends well
        // before the film does at 6 s.
        DemoScript script = scriptOf({click(2), click(2), click(2)});
        const auto clips = clipsOf({clip(script.steps[0], 3.5)});
        EXPECT_EQ(durations(VoiceTiming::fit(script, clips)), (std::vector<double>{2.0, 2.0, 2.0}));
    }
    {
        // A Wait step holds its length twice, as the step's duration and as the action's seconds,
        // and both must change together: 2.25 + 0.15 = 2.4.
        const DemoScript script = scriptOf({step(StepAction::Wait{2}, 2)});
        const auto clips = clipsOf({clip(script.steps[0], 2.25)});
        const DemoScript fitted = VoiceTiming::fit(script, clips);
        EXPECT_DOUBLE_EQ(fitted.steps[0].duration, 2.4);
        EXPECT_DOUBLE_EQ(fitted.steps[0].action.as<StepAction::Wait>()->seconds, 2.4);
    }
    {
        // Exact tenths do not round up once more; each step sees the lengthening before it.
        const DemoScript script = scriptOf({click(2), click(1)});
        // 2.15 + 0.15 is exactly 2.3 and must not become 2.4 through floating-point error. The
        // second line is shorter than its 1 s step but lacks the pause, so 0.9 + 0.15 = 1.05
        // becomes 1.1.
        const auto clips = clipsOf({clip(script.steps[0], 2.15), clip(script.steps[1], 0.9)});
        EXPECT_EQ(durations(VoiceTiming::fit(script, clips)), (std::vector<double>{2.3, 1.1}));
    }
}

TEST(VoiceTiming, PacingLinkedClipsSharesThePictureBudget)
{
    DemoScript script = scriptOf({click(3), click(3)});
    auto clips = clipsOf({clip(script.steps[0], 1.0, 0, script.steps[1].id), clip(script.steps[1], 1.0)});
    const DemoScript paced = VoiceTiming::paced(script, clips, false);
    // The run lasts 0.065 s of lead, 2 s of speech and 0.22 s of tail, 2.285 s in all. A step must
    // be long enough for its picture budget to take at most six tenths of it: 645 ms / 0.6 = 1.075
    // s. That is longer than the 1.065 s at which the first line ends, so the first step takes
    // 1.075 and the second the remaining 1.21.
    EXPECT_NEAR(paced.steps[0].duration, 1.075, 1e-9);
    EXPECT_NEAR(paced.steps[1].duration, 1.21, 1e-9);
    EXPECT_NEAR(clips.at(script.steps[0].id).offset, 0.065, 1e-9);
    // Starts the second line at 1.075 - 0.01 = 1.065 s, just as the first ends, so linked speech
    // has no gap although the cut falls later.
    EXPECT_NEAR(clips.at(script.steps[1].id).offset, -0.01, 1e-9);
    const auto [total, budgets] = VoiceTiming::pictureBudget(script.steps, 2.285);
    // Six tenths of 2.285 s is 1371 ms, more than the 1290 ms the two steps need together.
    EXPECT_EQ(total, 1371);
    EXPECT_EQ(budgets, (std::vector<std::int64_t>{645, 645}));
}

TEST(VoiceTiming, PacingALoneClipAndARunBetweenVoicedNeighbours)
{
    {
        DemoScript script = scriptOf({click(4)});
        auto clips = clipsOf({clip(script.steps[0], 2.0)});
        // One clip of 2 s gets the same lead and tail as the linked pair above, hence the same
        // total.
        EXPECT_NEAR(VoiceTiming::paced(script, clips, false).steps[0].duration, 2.285, 1e-9);
        EXPECT_NEAR(clips.at(script.steps[0].id).offset, 0.065, 1e-9);
    }
    DemoScript script = scriptOf({click(2), step(StepAction::Type{QStringLiteral("#q"), QStringLiteral("x")}, 2),
        step(StepAction::Click{QStringLiteral("#b")}, 2, QStringLiteral("Line."), QStringLiteral("Press the button")),
        click(2)});
    auto clips = clipsOf({clip(script.steps[0], 0.3), clip(script.steps[1], 0.5, 0, script.steps[2].id),
        clip(script.steps[2], 0.6), clip(script.steps[3], 0.3)});
    const auto [total, budgets] = VoiceTiming::pictureBudget({script.steps[1], script.steps[2]}, 1.2);
    // Six tenths of 1.2 s is just 720 ms, below the 600 + 480 the two steps need, so their sum
    // becomes the total.
    EXPECT_EQ(total, 1080);
    EXPECT_EQ(budgets, (std::vector<std::int64_t>{600, 480}));
    const DemoScript paced = VoiceTiming::paced(script, clips, false);
    // The budgets set the lengths here: 600 / 0.6 = 1.0 s and 480 / 0.6 = 0.8 s, longer than the
    // speech itself.
    EXPECT_NEAR(paced.steps[1].duration, 1.0, 1e-9);
    EXPECT_NEAR(paced.steps[2].duration, 0.8, 1e-9);
    // With a voiced step before it, the run starts without the 0.065 s lead. Its first line ends
    // at 0.5 s, half a second before the next step begins, so the second line is pulled forward by
    // 0.5.
    EXPECT_NEAR(clips.at(script.steps[1].id).offset, 0, 1e-9);
    EXPECT_NEAR(clips.at(script.steps[2].id).offset, -0.5, 1e-9);
}

TEST(VoiceTiming, PacingSkipsStaleClipsAndKeepsTheFirstOriginal)
{
    DemoScript script = scriptOf({click(3), click(3)});
    auto clips = clipsOf({clip(script.steps[0], 1.0), clip(script.steps[1], 1.0)});
    // Text that no longer matches the step's narration makes the clip stale, so pacing must leave
    // its step, offset and pace alone.
    clips.at(script.steps[1].id).text = QStringLiteral("An older line.");
    clips.at(script.steps[1].id).offset = 0.4;
    // The last argument decides whether the clip remembers its step's length from before pacing, 3
    // s here, next to the new one.
    const DemoScript paced = VoiceTiming::paced(script, clips, true);
    EXPECT_NEAR(paced.steps[1].duration, 3, 1e-12);
    EXPECT_NEAR(clips.at(script.steps[1].id).offset, 0.4, 1e-12);
    EXPECT_FALSE(clips.at(script.steps[1].id).pace);
    ASSERT_TRUE(clips.at(script.steps[0].id).pace);
    EXPECT_EQ(clips.at(script.steps[0].id).pace->original, 3);
    EXPECT_NEAR(clips.at(script.steps[0].id).pace->narrated, paced.steps[0].duration, 1e-12);

    // Paces the already paced script with a longer line. original must stay 3 and not become the
    // length set by the first pass, while narrated follows the new result.
    clips.at(script.steps[0].id).duration = 1.5;
    const DemoScript again = VoiceTiming::paced(paced, clips, true);
    EXPECT_EQ(clips.at(script.steps[0].id).pace->original, 3);
    EXPECT_NEAR(clips.at(script.steps[0].id).pace->narrated, again.steps[0].duration, 1e-12);

    // Called for its effect on the clips: with the flag off, the remembered pace is removed.
    VoiceTiming::paced(again, clips, false);
    EXPECT_FALSE(clips.at(script.steps[0].id).pace);
}

TEST(VoiceTiming, PictureBudgetsByActionAndCaption)
{
    struct Case {
        DemoStep step;
        double spoken;
        std::int64_t total;
        std::int64_t budget;
    };
    // The total is the larger of the step's budget and six tenths of the spoken time: 5 s gives
    // 3000, but 0.5 s gives 300 and the budget of 390 wins. Captions count by words, not by length
    // with spaces: two padded words stay at 645, ten one-letter words need 1260, and a blank
    // caption adds nothing to the 390 of a Wait.
    const std::vector<Case> cases{
        {step(StepAction::Zoom{1.8, QStringLiteral("#a")}, 2), 0, 615, 615},
        {step(StepAction::Zoom{1.8, std::nullopt}, 2), 5, 3000, 390},
        {step(StepAction::Navigate{}, 2), 0.5, 390, 390},
        {step(StepAction::Scroll{200}, 2), 3, 1800, 645},
        {step(StepAction::Hover{QStringLiteral("#a")}, 2, QStringLiteral("x"), QStringLiteral("  one   two ")), 3, 1800,
            645},
        {step(StepAction::Hover{QStringLiteral("#a")}, 2, QStringLiteral("x"), QStringLiteral("a b c d e f g h i j")),
            3, 1800, 1260},
        {step(StepAction::Wait{1}, 2, QStringLiteral("x"), QStringLiteral("   ")), 3, 1800, 390},
    };
    for (const Case& c : cases) {
        const auto [total, budgets] = VoiceTiming::pictureBudget({c.step}, c.spoken);
        EXPECT_EQ(total, c.total) << c.step.title().toStdString();
        EXPECT_EQ(budgets, std::vector<std::int64_t>{c.budget}) << c.step.title().toStdString();
    }
}
