/*
 * Checks how ScenarioPlanner reads a model's reply and builds the texts it sends. decode looks for
 * the JSON between braces in free text, reads the steps and returns a full script or throws a
 * PlannerError of kind invalidPlan. The other two tests cover the page context, with its length
 * limit, and the request payload.
 */
#include "ai/ScenarioPlanner.h"

#include "model/PlannerError.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

const QUrl page(QStringLiteral("https://shop.example.com/pricing"));

// The steps are valid clicks, so the count alone decides whether decode accepts the plan.
std::string stepsOf(int count)
{
    std::string steps;
    for (int i = 0; i < count; ++i)
        steps += std::string(i ? "," : "") + R"({"action": "click", "target": "Buy"})";
    return "{\"steps\": [" + steps + "]}";
}

// The detail of the invalidPlan error of decoding `answer`, or "" when it decodes.
std::string refusal(const std::string& answer)
{
    try {
        ScenarioPlanner::decode(QString::fromStdString(answer), page);
    } catch (const PlannerError& error) {
        EXPECT_EQ(error.kind(), PlannerError::Case::invalidPlan) << answer;
        return error.payload().toStdString();
    }
    return {};
}

} // namespace

TEST(PlanDecoding, ReadsThePlanFromItsBracedSpan)
{
    const QString answer = QStringLiteral(
        "Here is your plan:\n```json\n{\"steps\": [{\"id\": \"00000000-0000-0000-0000-000000000007\", "
        "\"action\": \"click\", \"target\": \"Buy\", \"caption\": null, \"narration\": null, \"seconds\": null, "
        "\"effects\": null, \"duration\": 3}]}\n```\nEnjoy!");
    const DemoScript script = ScenarioPlanner::decode(answer, page);
    // decode puts a Navigate of 2 seconds before a plan that does not begin with one, so one
    // planned click gives two steps. The null fields of the reply read as absent.
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_TRUE(script.steps[0].action.is<StepAction::Navigate>());
    EXPECT_EQ(script.steps[0].duration, 2);
    EXPECT_FALSE(script.steps[0].caption);
    EXPECT_EQ(script.steps[1].action, StepAction(StepAction::Click{QStringLiteral("Buy")}));
    EXPECT_FALSE(script.steps[1].caption);
    EXPECT_TRUE(script.steps[1].effects.empty());
    // The id in the reply is not taken over; the step gets another.
    EXPECT_NE(script.steps[1].id, QUuid(QStringLiteral("00000000-0000-0000-0000-000000000007")));
    EXPECT_EQ(script.url, page);
    EXPECT_EQ(script.aspectRatio, AspectRatio::landscape);
    EXPECT_EQ(script.backdropPreset, BackdropPreset::obsidianDark);

    // This plan opens with its own navigate, so none is added and its 4 seconds stand.
    const DemoScript navigating = ScenarioPlanner::decode(
        QStringLiteral(R"({"steps": [{"action": "navigate", "duration": 4}, {"action": "wait", "seconds": 2}]})"), page);
    ASSERT_EQ(navigating.steps.size(), 2u);
    EXPECT_EQ(navigating.steps[0].duration, 4);
}

TEST(PlanDecoding, RefusesUnusablePlans)
{
    // "} {" holds both braces but in the wrong order, so there is no span to read. 60 steps pass
    // although the added Navigate makes 61. The last reply breaks off after a closing brace, so a
    // span is found but does not parse, which gives the form error instead of the missing object.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"I cannot help with that.", "no JSON object in the reply"},
        {"} {", "no JSON object in the reply"},
        {stepsOf(61), "too many steps"},
        {stepsOf(60), ""},
        {R"({"steps": []})", "the script has no steps"},
        // The parser's findings go to the log; the user reads one sentence.
        {R"({"plan": []})", "the reply is not in the expected form"},
        {R"({"steps": [{"action": "jump"}]})", "the reply is not in the expected form"},
        {R"({"steps": [{"action": "click"}]})", "the reply is not in the expected form"},
        {R"({"steps": "click"})", "the reply is not in the expected form"},
        {R"({"steps": [{"action": "click", "target": "#a"}, {"action": "ty)", "the reply is not in the expected form"},
    };
    for (const auto& [answer, detail] : cases)
        EXPECT_EQ(refusal(answer), detail) << answer;
}

TEST(PlanDecoding, ContextNamesTheSiteAndCutsThePage)
{
    EXPECT_EQ(ScenarioPlanner::context(page, QStringLiteral("Buy (10, 20)")),
        QStringLiteral("Site shop.example.com\nPage labels and positions\nBuy (10, 20)"));
    // A local file URL has no host, so a fixed word stands in.
    EXPECT_TRUE(ScenarioPlanner::context(QUrl::fromLocalFile(QStringLiteral("/tmp/page.html")), QString())
                    .startsWith(QStringLiteral("Site local\n")));

    const QString header = QStringLiteral("Site shop.example.com\nPage labels and positions\n");
    // QString counts UTF-16 units. 12499 letters plus an emoji of two units puts the limit of
    // 12500 between its halves; the half left over must become the replacement character, which
    // keeps the length at 12500.
    const QString long_ = QString(12499, u'a') + QString::fromUtf16(u"\U0001F600") + QStringLiteral("tail");
    // The limit covers the page text alone, so the header is taken off before measuring.
    const QString cut = ScenarioPlanner::context(page, long_).mid(header.size());
    EXPECT_EQ(cut.size(), 12500);
    EXPECT_EQ(cut.back(), QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(ScenarioPlanner::context(page, QString(13000, u'b')).size(), header.size() + 12500);
}

TEST(PlanDecoding, PayloadHoldsTheFourTexts)
{
    // Parsing both sides leaves spacing out of the comparison and shows that the quotes in the
    // scenario were escaped.
    const Json payload = Json::parse(ScenarioPlanner::payload(
        QStringLiteral("Show \"pricing\""), QStringLiteral("ctx"), QStringLiteral("plan"), QStringLiteral("gpt-5.4"))
                                         .toStdString());
    EXPECT_EQ(payload, Json::parse(R"({"scenario": "Show \"pricing\"", "context": "ctx", "mode": "plan",
                                      "model": "gpt-5.4"})"));
}
