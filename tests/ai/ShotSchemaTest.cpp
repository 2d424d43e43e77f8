/*
 * Checks the shot list schema against the strict structured output rules and checks that answers
 * in its form decode. Strict mode has no optional properties, so a value that may be missing is
 * required but null. The tests cover both sides: the schema must pass the rules, and the decoder
 * must read null as absent.
 */
#include "ai/PlannerResources.h"

#include "fakes/StrictSchema.h"
#include "model/DirectedCut.h"
#include "support/StepOf.h"

#include <gtest/gtest.h>

using namespace kestrava;
using test::strictSchemaProblems;

TEST(ShotSchema, PassesTheStrictStructuredOutputRules)
{
    // Going through text gives the checker a plain nlohmann::json.
    const nlohmann::json schema = nlohmann::json::parse(PlannerResources::shotSchema().dump());
    EXPECT_EQ(strictSchemaProblems(schema), std::vector<std::string>{});
    EXPECT_EQ(schema["type"], "object");
}

TEST(ShotSchema, StrictRulesCatchTheNaturalOptionalForm)
{
    // The outer object obeys the rules, so the problems lie in the shot items: framing is left out
    // of "required", as is usual for an optional field.
    const auto problems = strictSchemaProblems(nlohmann::json::parse(R"({"type": "object",
        "properties": {"shots": {"type": "array", "items": {"type": "object",
            "properties": {"index": {"type": "integer", "minimum": 1}, "framing": {"type": "string"}},
            "required": ["index"]}}},
        "required": ["shots"], "additionalProperties": false})"));
    // The order is compared as well: an object's own problems come before those of its properties.
    EXPECT_EQ(problems, (std::vector<std::string>{
        "/properties/shots/items: \"additionalProperties\": false is required",
        "/properties/shots/items: property \"framing\" is not required",
        "/properties/shots/items/properties/index: keyword \"minimum\" is not supported",
    }));
}

TEST(ShotSchema, ShotListsInTheSchemaFormDecodeWithNullsAsAbsent)
{
    const auto response = decodeJson<DirectedCut::Response>(parseJson(R"({"shots": [
        {"index": 1, "observation": "Home page", "camera": "wide", "x": 0.5, "y": 0.4, "at": 0.5, "strength": 0.3,
         "transition": "cut", "title": "caption", "headline": "", "framing": null, "originalCaption": null},
        {"index": 2, "observation": "Pricing", "camera": "dolly", "x": 0.6, "y": 0.5, "at": 0.4, "strength": 0.6,
         "transition": "sweep", "title": "punch", "headline": "Pick a plan", "framing": "detail",
         "originalCaption": null}], "hero": 2})"));
    ASSERT_EQ(response.shots.size(), 2u);
    EXPECT_FALSE(response.shots[0].framing);
    EXPECT_FALSE(response.shots[0].originalCaption);
    EXPECT_EQ(response.shots[1].framing, ShotPlan::Framing::detail);
    const auto steps = std::vector<DemoStep>{test::stepOf(StepAction::Navigate{}, 2),
        test::stepOf(StepAction::Click{QStringLiteral("Buy")}, 2)};
    // Both shot numbers and the hero lie within the two steps given here.
    EXPECT_NO_THROW(response.resolve(steps, false, {}));
}
