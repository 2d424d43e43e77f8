/*
 * Runs prompts through OfflinePlanner and compares the planned steps as short strings. A prompt is
 * cut into clauses, a clause that names an action becomes a step, and the plan opens with a
 * Navigate step. Prompts that give nothing beyond that opening step are refused with a
 * PlannerError. The clause cutter is also tested by itself.
 */
#include "ai/OfflinePlanner.h"

#include "model/PlannerError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrava;

namespace {

const QUrl page(QStringLiteral("https://example.com/"));

// A step written as "kind target|text value duration" for readable comparisons.
std::string described(const DemoStep& step)
{
    // QString::number drops trailing zeros, so 3.0 reads "3" in the expected strings.
    const auto seconds = [](double value) { return QString::number(value).toStdString(); };
    return std::visit(
        [&](const auto& action) -> std::string {
            using Action = std::decay_t<decltype(action)>;
            // The branches must be if constexpr: they read members that other action types lack,
            // so a plain if would not compile. The final else reads scale and an optional target,
            // with "-" for none.
            if constexpr (std::is_same_v<Action, StepAction::Navigate>)
                return "navigate " + seconds(step.duration);
            else if constexpr (std::is_same_v<Action, StepAction::Hover>)
                return "hover " + action.target.toStdString() + " " + seconds(step.duration);
            else if constexpr (std::is_same_v<Action, StepAction::Click>)
                return "click " + action.target.toStdString() + " " + seconds(step.duration);
            else if constexpr (std::is_same_v<Action, StepAction::Type>)
                return "type " + action.target.toStdString() + "|" + action.text.toStdString() + " "
                    + seconds(step.duration);
            else if constexpr (std::is_same_v<Action, StepAction::Scroll>)
                return "scroll " + seconds(action.deltaY) + " " + seconds(step.duration);
            else if constexpr (std::is_same_v<Action, StepAction::Wait>)
                return "wait " + seconds(action.seconds) + " " + seconds(step.duration);
            else
                return "zoom " + seconds(action.scale) + " " + action.target.value_or(QStringLiteral("-")).toStdString()
                    + " " + seconds(step.duration);
        },
        step.action.value);
}

std::vector<std::string> planned(const char* prompt)
{
    std::vector<std::string> steps;
    for (const DemoStep& step : OfflinePlanner::plan(QString::fromUtf8(prompt), page).steps)
        steps.push_back(described(step));
    return steps;
}

// steps lists the whole plan, with the opening navigate and the closing wait of 1.5 seconds. A
// plan that ends in a zoom gets no closing wait.
struct PlanCase {
    const char* prompt;
    std::vector<std::string> steps;
};

} // namespace

// Quotes, straight or curly, bound a text exactly and keep commas and full stops inside it.
// Without them, "Type hello into search" takes the whole rest as text and types into :focus.
// "then" ends a clause, but an "and" before it stays in the target, hence "Pricing and". The lower
// case of U+0130 is longer than the letter itself, so a position found in a lowered copy would not
// fit the prompt.
TEST(OfflinePlanner, PlansClausesIntoSteps)
{
    // Typing time grows with the text: 17 characters give 2.9 seconds and 35 give 4.7, which is
    // 0.1 per further character, while 5 characters stay at 2.5. A wait is held between 0.5 and 10
    // seconds and is 1.5 without a number. A leading "Open" clause is covered by the navigate
    // step; a later one becomes a click.
    const std::vector<PlanCase> cases{
        {"Open the site, then click Pricing", {"navigate 2.5", "click Pricing 2.5", "wait 1.5 1.5"}},
        {"Open Pricing, click Buy, Open Docs", {"navigate 2.5", "click Buy 2.5", "click Docs 2.5", "wait 1.5 1.5"}},
        {"Click 'Sign up' button", {"navigate 2.5", "click Sign up 2.5", "wait 1.5 1.5"}},
        {"click the Sign up button", {"navigate 2.5", "click Sign up 2.5", "wait 1.5 1.5"}},
        {"Type 'hello' into the search field", {"navigate 2.5", "type search|hello 2.5", "wait 1.5 1.5"}},
        {"type 'a much longer sentence of text here'",
            {"navigate 2.5", "type :focus|a much longer sentence of text here 4.7", "wait 1.5 1.5"}},
        {"Type hello into search", {"navigate 2.5", "type :focus|hello into search 2.9", "wait 1.5 1.5"}},
        {"Zoom in on the pricing table", {"navigate 2.5", "zoom 1.8 pricing table 3"}},
        {"zoom", {"navigate 2.5", "zoom 1.8 - 3"}},
        {"Scroll up", {"navigate 2.5", "scroll -500 2", "wait 1.5 1.5"}},
        {"scroll down; scroll to pricing", {"navigate 2.5", "scroll 500 2", "scroll 500 2", "wait 1.5 1.5"}},
        {"Hover over 'Plans'", {"navigate 2.5", "hover Plans 2", "wait 1.5 1.5"}},
        // A wait lasts as long as its scene, also beyond the clamp.
        {"Wait 20 seconds", {"navigate 2.5", "wait 10 10", "wait 1.5 1.5"}},
        {"wait", {"navigate 2.5", "wait 1.5 1.5", "wait 1.5 1.5"}},
        {"pause 0", {"navigate 2.5", "wait 0.5 0.5", "wait 1.5 1.5"}},
        {"wait 2.5 seconds", {"navigate 2.5", "wait 2 2", "wait 1.5 1.5"}},
        {"Don't click here", {"navigate 2.5", "click here 2.5", "wait 1.5 1.5"}},
        {"Click Pricing then hover Plans", {"navigate 2.5", "click Pricing 2.5", "hover Plans 2", "wait 1.5 1.5"}},
        {"Click Pricing, and hover Plans", {"navigate 2.5", "click Pricing 2.5", "hover Plans 2", "wait 1.5 1.5"}},
        {"Click Pricing and then hover Plans",
            {"navigate 2.5", "click Pricing and 2.5", "hover Plans 2", "wait 1.5 1.5"}},
        {"click 'A'", {"navigate 2.5", "click A 2.5", "wait 1.5 1.5"}},
        {"Click \u201cStart trial\u201d, then zoom", {"navigate 2.5", "click Start trial 2.5", "zoom 1.8 - 3"}},
        {"Type 'a, b. c' into name", {"navigate 2.5", "type name|a, b. c 2.5", "wait 1.5 1.5"}},
        {"\u0130 click Pricing", {"navigate 2.5", "click Pricing 2.5", "wait 1.5 1.5"}},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(planned(testCase.prompt), testCase.steps) << testCase.prompt;
}

TEST(OfflinePlanner, ScriptIsALandscapeScriptOfThePage)
{
    const DemoScript script = OfflinePlanner::plan(QStringLiteral("click Pricing"), page);
    EXPECT_EQ(script.url, page);
    EXPECT_EQ(script.aspectRatio, AspectRatio::landscape);
    EXPECT_EQ(script.backdropPreset, BackdropPreset::obsidianDark);
    EXPECT_FALSE(script.capture);
    // Index 1 is the click, as the navigate step comes first; the two need distinct ids.
    EXPECT_NE(script.steps[0].id, script.steps[1].id);
}

TEST(OfflinePlanner, RefusesPromptsWithoutAStep)
{
    // "click A" is refused while the quoted 'A' above is planned: a bare single letter is no
    // target. "Open the site" yields just the opening navigate, which does not count. "type" and
    // "hover" need something after them, unlike "zoom" and "wait".
    for (const char* prompt : {"Hello world", "", "click A", "Open the site", "type", "hover"}) {
        try {
            OfflinePlanner::plan(QString::fromUtf8(prompt), page);
            ADD_FAILURE() << prompt;
        } catch (const PlannerError& error) {
            EXPECT_EQ(error.kind(), PlannerError::Case::nothingUnderstood) << prompt;
            EXPECT_STREQ(error.what(), "Use click, type, hover, scroll, zoom or wait, or choose an AI planner.");
        }
    }
}

TEST(OfflinePlanner, CutsClauses)
{
    // A full stop cuts even inside a word but not inside quotes, and the apostrophe in "it's"
    // opens no quote. Empty pieces vanish, and leading "then" and "and" are stripped one after the
    // other.
    const std::vector<std::pair<const char*, QStringList>> cases{
        {"example.com", {QStringLiteral("example"), QStringLiteral("com")}},
        {"click 'example.com'", {QStringLiteral("click 'example.com'")}},
        {"a,,b\n  then c", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"Then and click X", {QStringLiteral("click X")}},
        {"it's done. ok", {QStringLiteral("it's done"), QStringLiteral("ok")}},
    };
    for (const auto& [text, clauses] : cases)
        EXPECT_EQ(OfflinePlanner::clauses(QString::fromUtf8(text)), clauses) << text;
}
