/*
 * Feeds hand-built inputs to the script panel's state functions and compares the returned values,
 * without creating a widget, a window or an application object. ComposerState::of and
 * FeedbackState::of each turn one Input into a whole display state, while planModeFor and the
 * ModelChoice functions answer single questions about modes, lists and ids. The larger sets of
 * cases are tables walked by a loop, and each row carries a name for the failure message. There is
 * no fixture and no state shared between the tests, so they can run in any order.
 */
#include "panels/script/ComposerState.h"
#include "panels/script/FeedbackState.h"
#include "panels/script/ModelChoice.h"

#include <gtest/gtest.h>

using namespace kestrava;

// Each refused row spoils exactly one condition of an otherwise valid input, so a failure points
// at the condition that is no longer checked.
TEST(ComposerStateTest, SubmitNeedsAnUnlockedScriptAMatchingAddressRealTextAndInEditModeSteps)
{
    // C++20 wants designated initializers in declaration order, so the rows depend on the order of
    // the members in Input. A member that a row leaves out takes its default.
    struct Case {
        const char* name;
        ComposerState::Input input;
        bool canSubmit;
    };
    // Only edit mode asks for steps: hasSteps = false passes in the plan row and fails in the edit
    // row. The blanks row mixes spaces, a tab, a line feed and U+2029, the Unicode paragraph
    // separator, so trimming ASCII blanks alone would leave text behind and wrongly allow the
    // submit.
    const Case cases[] = {
        {"plan with text", {.editingPlan = true, .text = "Open the pricing page"}, true},
        {"plan with text on an empty script", {.editingPlan = true, .text = "x", .hasSteps = false}, true},
        {"blanks and line breaks", {.editingPlan = true, .text = " \t\n \u2029 "}, false},
        {"empty", {.editingPlan = true, .text = ""}, false},
        {"locked", {.editingPlan = true, .locked = true, .text = "x"}, false},
        {"address changed", {.editingPlan = true, .addressChanged = true, .text = "x"}, false},
        {"edit without steps", {.editingPlan = false, .text = "Make a 10s cut", .hasSteps = false}, false},
        {"edit with steps", {.editingPlan = false, .text = "Make a 10s cut", .hasSteps = true}, true},
        {"edit of blanks", {.editingPlan = false, .text = "   ", .hasSteps = true}, false},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports all failing rows by name.
    for (const Case& c : cases)
        EXPECT_EQ(ComposerState::of(c.input).canSubmit, c.canSubmit) << c.name;
}

TEST(ComposerStateTest, TrailingControlChipAndAddressRowFollowTheModel)
{
    using T = ComposerState::Trailing;
    using K = PlanState::Kind;
    struct Case {
        const char* name;
        ComposerState::Input input;
        T trailing;
        const char* chip;
        bool addressRow;
        const char* create;
    };
    // A running revision turns the trailing control into stop even while locked, whereas planning
    // and effects show a spinner, and a failed plan returns to send so that the user can try
    // again. With the built-in source the chip depends on the mode: "Built-in" for a plan, "Choose
    // AI model" for an edit. The last row leaves editingPlan out and gets the edit chip, so the
    // default counts as edit mode.
    const Case cases[] = {
        {"idle plan, built-in", {.editingPlan = true}, T::send, "Built-in", false, "Create local video"},
        {"idle edit, built-in", {.editingPlan = false}, T::send, "Choose AI model", false, "Create local video"},
        {"revision runs while locked",
            {.locked = true, .source = PlannerSource::openAI, .revisionActive = true, .plan = K::planning}, T::stop,
            "OpenAI", false, "Create video"},
        {"planning", {.source = PlannerSource::api, .plan = K::planning}, T::spinner, "Claude", false, "Create video"},
        {"effects", {.source = PlannerSource::gemini, .plan = K::editingEffects}, T::spinner, "Gemini", false,
            "Create video"},
        {"failed plan sends again", {.source = PlannerSource::openRouter, .plan = K::failed}, T::send, "OpenRouter",
            false, "Create video"},
        {"new address", {.addressChanged = true, .source = PlannerSource::kestrava}, T::send, "Kestrava", true,
            "Create video"},
        {"new address, signed out", {.addressChanged = true, .source = PlannerSource::kestrava, .needsSignIn = true},
            T::send, "Kestrava", true, "Create local video"},
        {"new address while locked keeps the card", {.locked = true, .addressChanged = true}, T::send,
            "Choose AI model", false, "Create local video"},
    };
    for (const Case& c : cases) {
        // All four outputs are compared for each row, which also pins what the row's name leaves
        // out. The signed-out row differs from the one before it only in needsSignIn, and only its
        // create label changes, from "Create video" to "Create local video".
        const ComposerState state = ComposerState::of(c.input);
        EXPECT_EQ(state.trailing, c.trailing) << c.name;
        EXPECT_EQ(state.chip, QString::fromUtf8(c.chip)) << c.name;
        EXPECT_EQ(state.showsAddressRow, c.addressRow) << c.name;
        EXPECT_EQ(state.createLabel, QString::fromUtf8(c.create)) << c.name;
    }
}

TEST(ComposerStateTest, ModesNameTheirMenuFieldAndSendButton)
{
    const ComposerState plan = ComposerState::of({.editingPlan = true});
    EXPECT_EQ(plan.modeTitle, QStringLiteral("Recording plan"));
    EXPECT_EQ(plan.modeSymbol, QStringLiteral("list.bullet.indent"));
    EXPECT_EQ(plan.placeholder, QString::fromUtf8("Describe what to click or show…"));
    EXPECT_EQ(plan.sendText, QStringLiteral("Plan"));
    EXPECT_EQ(plan.sendHelp, QStringLiteral("Replace the recording plan"));
    EXPECT_FALSE(plan.showsSuggestions);

    const ComposerState edit = ComposerState::of({.editingPlan = false, .walkthrough = true});
    EXPECT_EQ(edit.modeTitle, QStringLiteral("Edit with AI"));
    EXPECT_EQ(edit.placeholder, QString::fromUtf8("Try “Make a 10s cut” or “Zoom in on this scene”"));
    // Qt treats a null and an empty QString as equal, so either one passes. In edit mode the
    // button has a symbol and no word.
    EXPECT_EQ(edit.sendText, QString());
    EXPECT_EQ(edit.sendSymbol, QStringLiteral("arrow.up"));
    EXPECT_EQ(edit.sendHelp, QStringLiteral("Apply edit to the current script"));
    EXPECT_TRUE(edit.showsSuggestions);
    // A walkthrough offers its own script writer instead of a recording plan; directing needs a recording.
    EXPECT_FALSE(edit.showsPlanRecording);
    EXPECT_FALSE(edit.showsDirectScenes);
    EXPECT_TRUE(ComposerState::of({.hasRecording = true}).showsDirectScenes);
}

TEST(ComposerStateTest, AProjectIsPlannedOnlyWithoutRecordingProgressOrRun)
{
    // The first call is the only combination that plans. Each later call raises a single flag, so
    // any one of the three is enough to leave plan mode. All three are plain bools, and the
    // compiler would not notice two of them being swapped.
    EXPECT_TRUE(ComposerState::planModeFor(false, false, false));
    EXPECT_FALSE(ComposerState::planModeFor(true, false, false));
    EXPECT_FALSE(ComposerState::planModeFor(false, true, false));
    EXPECT_FALSE(ComposerState::planModeFor(false, false, true));
}

TEST(FeedbackStateTest, TheFirstMatchingCaseIsShown)
{
    using K = FeedbackState::Kind;
    const PlanState failed = PlanState::failed(QStringLiteral("Enter an HTTP or HTTPS address, or a localhost URL."));
    struct Case {
        const char* name;
        FeedbackState::Input input;
        K kind;
        const char* text;
    };
    // The rows pin the order of precedence: failure, running revision, revision notice, video
    // notice, voice failure, nothing. The first row sets a candidate at each level and must still
    // show the failure; the later ones drop the winner and let the next level through. Planning
    // counts as nothing here, because its progress is shown by the composer's spinner.
    const Case cases[] = {
        {"failure over everything",
            {.plan = failed,
                .revisionActive = true,
                .revisionNotice = "Updated 2 scenes",
                .videoNotice = "n",
                .voice = VoiceState::failed("v")},
            K::failure, "Enter an HTTP or HTTPS address, or a localhost URL."},
        {"working over a notice", {.revisionActive = true, .revisionNotice = "Updated 2 scenes"}, K::working,
            "Editing your script…"},
        {"directing", {.revisionActive = true, .directingShots = true}, K::working, "Directing scenes…"},
        {"revision over video", {.revisionNotice = "Updated 2 scenes", .videoNotice = "n"}, K::revision,
            "Updated 2 scenes"},
        {"video over voice", {.videoNotice = "Used page headings.", .voice = VoiceState::failed("v")}, K::video,
            "Used page headings."},
        {"voice drops the service's prefix", {.voice = VoiceState::failed("ElevenLabs request failed: quota exceeded")},
            K::voice, "quota exceeded"},
        {"voice prefix alone", {.voice = VoiceState::failed("ElevenLabs request failed: ")}, K::voice, ""},
        {"planning shows nothing", {.plan = PlanState::planning()}, K::none, ""},
        {"nothing", {}, K::none, ""},
    };
    for (const Case& c : cases) {
        // The kind has to be compared as well as the text: a voice failure that consists of the
        // prefix alone and an input with no message both give an empty text, but only the first is
        // of kind voice.
        const FeedbackState state = FeedbackState::of(c.input);
        EXPECT_EQ(state.kind, c.kind) << c.name;
        EXPECT_EQ(state.text, QString::fromUtf8(c.text)) << c.name;
    }
}

TEST(FeedbackStateTest, ButtonsFollowTheAccountTheHistoryAndTheLock)
{
    // Both inputs fail with the same message, so lastAttempt alone decides whether another address
    // is offered.
    const FeedbackState withAddress = FeedbackState::of({.plan = PlanState::failed("No page"), .lastAttempt = true});
    EXPECT_TRUE(withAddress.tryAnotherAddress);
    EXPECT_FALSE(FeedbackState::of({.plan = PlanState::failed("No page")}).tryAnotherAddress);

    // Undo needs a history entry and no lock; the third line has the entry but is locked, and must
    // refuse.
    EXPECT_TRUE(FeedbackState::of({.revisionNotice = "r", .canUndo = true}).canUndo);
    EXPECT_FALSE(FeedbackState::of({.revisionNotice = "r", .canUndo = false}).canUndo);
    EXPECT_FALSE(FeedbackState::of({.revisionNotice = "r", .canUndo = true, .locked = true}).canUndo);

    // A signed-out user of the hosted source sees "Sign in" and "AI settings" only.
    const FeedbackState signedOut = FeedbackState::of({.videoNotice = "n", .needsSignIn = true, .signedOut = true});
    EXPECT_TRUE(signedOut.signIn);
    EXPECT_FALSE(signedOut.tryAgain);
    // Which buttons are offered and whether they respond are separate answers: under the lock
    // tryAgain stays true while buttonsEnabled turns false.
    const FeedbackState keyed = FeedbackState::of({.videoNotice = "n", .locked = true, .signedOut = false});
    EXPECT_FALSE(keyed.signIn);
    EXPECT_TRUE(keyed.tryAgain);
    EXPECT_FALSE(keyed.buttonsEnabled);
}

TEST(ModelChoiceTest, TheListSearchAndModelIdFollowTheCatalogueAndTheChoice)
{
    const std::vector<AIModel> presets = plannerPresets(PlannerSource::gemini);
    // An ASSERT, because presets.front() further down is undefined on an empty vector.
    ASSERT_FALSE(presets.empty());
    EXPECT_EQ(ModelChoice::listed({}, PlannerSource::gemini), presets);
    // A loaded catalogue replaces the presets and is not merged with them: one loaded model gives
    // a list of one.
    const std::vector<AIModel> loaded{{"gemini-x", "Gemini X"}};
    EXPECT_EQ(ModelChoice::listed(loaded, PlannerSource::gemini), loaded);

    const AIModel model{"gpt-4.1-mini", "GPT-4.1 mini"};
    // The search ignores case and looks for a substring in both the id and the name. "4.1 m"
    // occurs only in the name, since the id has a hyphen there, and an empty search matches.
    for (const char* found : {"", "MINI", "gpt-4", "4.1 m"})
        EXPECT_TRUE(ModelChoice::matches(model, QString::fromUtf8(found))) << found;
    EXPECT_FALSE(ModelChoice::matches(model, QStringLiteral("claude")));

    // A source without a stored choice shows the first preset, but a stored empty string stays
    // empty. The two must not be merged, or clearing the field would bring the preset back. Blanks
    // around a typed id are kept too.
    EXPECT_EQ(ModelChoice::shownId({}, PlannerSource::gemini), presets.front().id);
    EXPECT_EQ(ModelChoice::shownId({{"gemini", ""}}, PlannerSource::gemini), QString());
    EXPECT_EQ(ModelChoice::shownId({{"gemini", " typed "}}, PlannerSource::gemini), QStringLiteral(" typed "));

    // A row is 30 high and the list stops growing at five rows: 5 * 30 = 150, and 6 or 400 rows
    // still give 150.
    const std::pair<int, int> heights[] = {{0, 0}, {1, 30}, {5, 150}, {6, 150}, {400, 150}};
    for (const auto& [listed, height] : heights)
        EXPECT_EQ(ModelChoice::listHeight(listed), height) << listed;
    EXPECT_FALSE(ModelChoice::showsSearch(6));
    EXPECT_TRUE(ModelChoice::showsSearch(7));
}
