/*
 * Tests a demo script's timing and its JSON form. The timing tests build scripts in memory from a
 * list of durations and compare step ids, while the JSON tests read literals, write scripts back
 * and compare the two. The last test covers the enum values that are stored and the set of light
 * backdrops.
 */
#include "model/DemoScript.h"

#include "JsonTesting.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

// Sets only the address and the durations; the other fields keep their defaults. The timing tests
// tell steps apart by the id each one is constructed with.
DemoScript scriptOf(std::initializer_list<double> durations)
{
    DemoScript script;
    script.url = QUrl(u"https://example.com"_s);
    for (const double duration : durations) {
        DemoStep step;
        step.duration = duration;
        script.steps.push_back(step);
    }
    return script;
}

TEST(ScriptTimes, StartTimesTotalAndStepAtATime)
{
    const auto script = scriptOf({3, 2, 4});
    // Starts are running sums: 0, then 0 + 3, then 3 + 2.
    EXPECT_EQ(script.startTimes(), (std::vector<double>{0, 3, 5}));
    EXPECT_DOUBLE_EQ(script.totalDuration(), 9);
    // A boundary belongs to the later step: 2.99 is in step 0, 3.0 in step 1. Times past the end
    // stay on the last step and negative ones on the first.
    const std::pair<double, int> cases[]
        = {{0, 0}, {2.99, 0}, {3.0, 1}, {4.99, 1}, {5, 2}, {8.99, 2}, {9, 2}, {100, 2}, {-1, 0}};
    for (const auto& [time, index] : cases)
        EXPECT_EQ(script.stepID(time), script.steps[index].id) << time;
}

TEST(ScriptTimes, EmptyAndZeroLengthSteps)
{
    const auto empty = scriptOf({});
    // With no steps there is no id to return, so the lookup gives none.
    EXPECT_TRUE(empty.startTimes().empty());
    EXPECT_EQ(empty.totalDuration(), 0);
    EXPECT_FALSE(empty.stepID(0));

    const auto withZero = scriptOf({0, 2});
    // The first step ends at 0, the moment it starts, so time 0 already belongs to the second.
    EXPECT_EQ(withZero.stepID(0), withZero.steps[1].id);
    // A negative time lies before the end of a zero-length first step.
    EXPECT_EQ(withZero.stepID(-0.5), withZero.steps[0].id);
}

TEST(ScriptJson, DefaultsAndErrors)
{
    const auto script = read<DemoScript>(R"({"url":"vudova://sample","steps":[{"action":"navigate"}]})");
    EXPECT_EQ(script.url, QUrl(u"vudova://sample"_s));
    EXPECT_EQ(script.aspectRatio, AspectRatio::landscape);
    EXPECT_EQ(script.backdropPreset, BackdropPreset::obsidianDark);
    EXPECT_FALSE(script.capture);
    ASSERT_EQ(script.steps.size(), 1u);

    // An absent key and a bad value are different kinds of error. An empty address is present but
    // corrupt, and one unknown action fails the whole script although the step before it is good.
    const std::pair<std::string, JsonError::Kind> failures[] = {
        {R"({"steps":[]})", JsonError::Kind::keyNotFound},
        {R"({"url":"https://a.io"})", JsonError::Kind::keyNotFound},
        {R"({"url":"https://a.io","steps":[],"aspectRatio":"landscape"})", JsonError::Kind::dataCorrupted},
        {R"({"url":"https://a.io","steps":[],"backdropPreset":"Cobalt"})", JsonError::Kind::dataCorrupted},
        {R"({"url":"https://a.io","steps":[{"action":"navigate"},{"action":"fly"}]})", JsonError::Kind::dataCorrupted},
        {R"({"url":"","steps":[]})", JsonError::Kind::dataCorrupted},
        {R"({"url":"https://a.io","steps":[],"capture":{"kind":"tab","name":"x"}})", JsonError::Kind::dataCorrupted},
    };
    for (const auto& [json, kind] : failures) {
        try {
            read<DemoScript>(json);
            // Reached only when nothing was thrown; without it, accepted input would pass the
            // test.
            ADD_FAILURE() << "read " << json;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.kind(), kind) << json;
        }
    }
}

TEST(ScriptJson, AddressesAreStoredEncoded)
{
    const auto script = read<DemoScript>(R"({"url":"http://localhost:3000/a b?q=1","steps":[]})");
    EXPECT_EQ(script.url.port(), 3000);
    // The space is written as %20, while the port and query stay as they were.
    EXPECT_EQ(encodeJson(script)["url"], "http://localhost:3000/a%20b?q=1");
    EXPECT_EQ(roundTrip(script), script);
}

TEST(ScriptJson, RoundTripsWithEveryField)
{
    auto script = scriptOf({3, 2.5});
    script.aspectRatio = AspectRatio::portrait;
    script.backdropPreset = BackdropPreset::softMesh;
    script.steps[1].action = StepAction::Click{u"Start"_s};
    script.capture = CaptureSource{CaptureSource::Kind::window, u"Files \u2014 Home"_s, QUuid::createUuid()};
    EXPECT_EQ(roundTrip(script), script);

    const auto json = encodeJson(script);
    EXPECT_EQ(json["aspectRatio"], "9:16");
    EXPECT_EQ(json["backdropPreset"], "softMesh");
    EXPECT_EQ(json["capture"]["kind"], "window");

    // Unset optionals leave their key out instead of writing null.
    script.capture->takeID.reset();
    EXPECT_FALSE(encodeJson(script)["capture"].contains("takeID"));
    script.capture.reset();
    EXPECT_FALSE(encodeJson(script).contains("capture"));
    EXPECT_EQ(roundTrip(script), script);
}

TEST(ScriptEnums, StoredValuesAndLightBackdrops)
{
    int light = 0;
    // Counting over the named presets shows that no other is light: the total is two, and both are
    // named below.
    for (const auto& [preset, name] : JsonEnumNames<BackdropPreset>::names)
        light += isLight(preset);
    EXPECT_EQ(light, 2);
    EXPECT_TRUE(isLight(BackdropPreset::alloy));
    EXPECT_TRUE(isLight(BackdropPreset::minimalLight));
    EXPECT_EQ(read<AspectRatio>(R"("1:1")"), AspectRatio::square);
}

} // namespace
