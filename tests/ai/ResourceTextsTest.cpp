/*
 * Feeds the example answers printed in the instruction texts to the decoders, so that a text and
 * its decoder cannot drift apart unnoticed. examples pulls the answers out by line, and the tests
 * address them by position, so their number and order in each text matter. The last test checks
 * the sentence shown for each resource that cannot be read.
 */
#include "ai/PlannerResources.h"
#include "ai/ScenarioPlanner.h"
#include "ai/ScriptRevision.h"

#include "fakes/WireText.h"
#include "model/DirectedCut.h"
#include "model/PlannerError.h"
#include "model/VideoDirection.h"
#include "support/StepOf.h"

#include <gtest/gtest.h>

using namespace kestrava;
using test::stepOf;

namespace {

// The example answers of an instruction text: its lines that start with "{".
QStringList examples(const QString& text)
{
    // An example must sit on one line and start in the first column: an indented one is skipped,
    // and one spread over lines yields only its opening line.
    QStringList found;
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(u'{'))
            found << line;
    return found;
}

} // namespace

// The examples show the model the forms the decoders read: each must decode.
TEST(ResourceTexts, PlannerExamplesDecodeInTheirModes)
{
    const QStringList planner = examples(PlannerResources::instructions(QStringLiteral("plan")));
    // Stops the test here if the count is off, since the lines below index the list: whole plan,
    // revision, then effects.
    ASSERT_EQ(planner.size(), 3);
    const DemoScript plan = ScenarioPlanner::decode(planner[0], QUrl(QStringLiteral("https://example.com")));
    EXPECT_EQ(plan.steps.size(), 2u);

    // applying throws for a scene number beyond the script or an edit that changes nothing, so the
    // example is tried on a real script of three scenes.
    const std::vector<DemoStep> steps{stepOf(StepAction::Navigate{}, 2), stepOf(StepAction::Click{QStringLiteral("Buy")}, 2),
        stepOf(StepAction::Wait{2}, 2)};
    const ScriptRevision revision = ScriptRevision::parse(planner[1]);
    EXPECT_NO_THROW(revision.applying(steps));

    EXPECT_EQ(ScenarioPlanner::decodeEffects(planner[2], 3)[1].size(), 1u);
}

TEST(ResourceTexts, DirectorAndShotExamplesDecode)
{
    const QStringList director = examples(PlannerResources::instructions(QStringLiteral("video")));
    ASSERT_EQ(director.size(), 1);
    const auto direction = decodeJson<VideoDirection>(parseJson(director[0].toStdString()));
    EXPECT_EQ(direction.scenes.size(), 2u);
    EXPECT_EQ(direction.proof, 5);

    const QStringList shots = examples(PlannerResources::shotInstructions());
    ASSERT_EQ(shots.size(), 1);
    const auto response = decodeJson<DirectedCut::Response>(parseJson(shots[0].toStdString()));
    // Decoding proves only the form; resolve also has to accept the shots for a script of two
    // steps.
    EXPECT_NO_THROW(response.resolve({stepOf(StepAction::Navigate{}, 2), stepOf(StepAction::Wait{2}, 2)}, false, {}));
}

TEST(ResourceTexts, MissingResourcesSaySo)
{
    const test::ScopedEnvironment nowhere("KESTRAVA_RESOURCES", "/nonexistent/kestrava-resources");
    // Returns an empty string if the read succeeds, so a resource found by mistake fails the
    // comparison.
    const auto sentence = [](auto read) {
        try {
            read();
        } catch (const PlannerError& error) {
            return error.sentence();
        }
        return QString();
    };
    EXPECT_EQ(sentence([] { PlannerResources::instructions(QStringLiteral("plan")); }),
        QStringLiteral("The planner instructions are missing. Reinstall Kestrava."));
    EXPECT_EQ(sentence([] { PlannerResources::shotInstructions(); }),
        QStringLiteral("The shot instructions are missing. Reinstall Kestrava."));
    EXPECT_EQ(sentence([] { PlannerResources::shotSchema(); }),
        QStringLiteral("Reinstall Kestrava to restore the scene tools."));
}
