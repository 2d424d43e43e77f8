#include "ai/ScenarioPlanner.h"

#include "model/PlannerError.h"
#include "support/StepOf.h"

#include <gtest/gtest.h>

using namespace kestrava;
using test::stepOf;

namespace {

std::vector<DemoStep> threeSteps()
{
    DemoStep first = stepOf(StepAction::Navigate{}, 2);
    first.caption = QStringLiteral("Welcome");
    DemoStep second = stepOf(StepAction::Click{QStringLiteral("Pricing")}, 3);
    DemoStep third = stepOf(StepAction::Click{QString(100, u't')}, 3);
    third.caption = QString(70, u'c');
    return {first, second, third};
}

std::string effectsJson(int count)
{
    std::string effects;
    for (int i = 0; i < count; ++i)
        effects += std::string(i ? "," : "") + R"({"kind": "badge", "text": "E)" + std::to_string(i) + "\"}";
    return "[" + effects + "]";
}

bool refused(const std::string& answer, std::size_t steps = 3)
{
    try {
        ScenarioPlanner::decodeEffects(QString::fromStdString(answer), steps);
    } catch (const PlannerError& error) {
        EXPECT_STREQ(error.what(), "Could not read the generated plan. Request one effect on a specific step and try again.");
        return true;
    }
    return false;
}

} // namespace

TEST(AIEffects, ContextNumbersEveryStep)
{
    const auto steps = threeSteps();
    const QStringList lines = ScenarioPlanner::effectsContext(steps).split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("1. ") + steps[0].title() + QStringLiteral(" Welcome"));
    EXPECT_EQ(lines[1], QStringLiteral("2. ") + steps[1].title() + u' ');
    EXPECT_EQ(lines[2], QStringLiteral("3. ") + steps[2].title().left(74) + u' ' + QString(64, u'c'));
}

TEST(AIEffects, ReadsOneListPerStep)
{
    const auto effects = ScenarioPlanner::decodeEffects(QString::fromStdString(
        "Sure, here you go: {\"steps\": [{}, {\"effects\": " + effectsJson(6) + "}, {\"effects\": null}]} Done."), 3);
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_TRUE(effects[0].empty());
    ASSERT_EQ(effects[1].size(), 4u);
    EXPECT_EQ(effects[1][3].text, QStringLiteral("E3"));
    EXPECT_TRUE(effects[2].empty());
}

TEST(AIEffects, RefusesEveryDefectWithOneSentence)
{
    EXPECT_TRUE(refused(R"({"steps": [{}, {}]})"));
    EXPECT_TRUE(refused(R"(no braces here)"));
    EXPECT_TRUE(refused(R"({"steps": [{}, {}, {]})"));
    EXPECT_TRUE(refused(R"({"effects": []})"));
    EXPECT_TRUE(refused(R"({"steps": [{}, {"effects": [{"kind": "confetti"}]}, {}]})"));
    EXPECT_TRUE(refused(R"({"steps": [{}, {"effects": [{"text": "no kind"}]}, {}]})"));
    EXPECT_FALSE(refused(R"({"steps": [{}, {}, {}]})"));
}
