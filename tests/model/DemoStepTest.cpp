/*
 * Tests how a demo step is read from JSON, written back, titled and changed to another kind.
 * Reading has two modes: the plain one clamps the duration to 0.5 to 20 seconds, the project
 * archive mode keeps the stored value. Most tests run tables of inputs with the expected action,
 * text or error, and print the JSON of a failing row where that helps. The locale test changes
 * process-wide settings and puts them back at its end.
 */
#include "model/DemoStep.h"

#include "JsonTesting.h"
#include "base/Text.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

using namespace kestrava;
using namespace Qt::StringLiterals;
using namespace kestrava::test;
using Kind = StepAction::Kind;

namespace {

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct ReadCase {
    const char* name;
    std::string json;
    StepAction action;
    double duration;
};

// The parameterized cases register as "Cases/StepReading", which keeps them apart from the plain
// tests below that use the suite name StepReading.
class StepReading : public ::testing::TestWithParam<ReadCase> { };

TEST_P(StepReading, AppliesDefaultsAndClamps)
{
    const auto& c = GetParam();
    const auto step = read<DemoStep>(c.json);
    EXPECT_EQ(step.action, c.action);
    EXPECT_DOUBLE_EQ(step.duration, c.duration);
}

// A wait without a duration takes its seconds as one: 7 gives 7, while 30 stays 30 in the action
// but gives a duration of 20. Scroll is held to 20000 either way and zoom to 1 to 4. A target of
// spaces counts as a target, and an empty zoom target stays an empty string instead of becoming
// none.
INSTANTIATE_TEST_SUITE_P(Cases, StepReading,
    ::testing::Values(ReadCase{"navigateAlone", R"({"action":"navigate"})", StepAction::Navigate{}, 2.5},
        ReadCase{
            "navigateIgnoresPayload", R"({"action":"navigate","target":"x","scale":3})", StepAction::Navigate{}, 2.5},
        ReadCase{"waitDefaults", R"({"action":"wait"})", StepAction::Wait{2}, 2},
        ReadCase{"waitSecondsGiveDuration", R"({"action":"wait","seconds":7})", StepAction::Wait{7}, 7},
        ReadCase{
            "longWaitKeepsSecondsButClampsDuration", R"({"action":"wait","seconds":30})", StepAction::Wait{30}, 20},
        ReadCase{"scrollDefault", R"({"action":"scroll"})", StepAction::Scroll{400}, 2.5},
        ReadCase{"scrollHigh", R"({"action":"scroll","deltaY":50000})", StepAction::Scroll{20000}, 2.5},
        ReadCase{"scrollLow", R"({"action":"scroll","deltaY":-50000})", StepAction::Scroll{-20000}, 2.5},
        ReadCase{"zoomHigh", R"({"action":"zoom","scale":9})", StepAction::Zoom{4, std::nullopt}, 2.5},
        ReadCase{"zoomLow", R"({"action":"zoom","scale":0.5,"target":""})", StepAction::Zoom{1, QString()}, 2.5},
        ReadCase{"zoomDefault", R"({"action":"zoom","target":"Pricing"})", StepAction::Zoom{1.8, u"Pricing"_s}, 2.5},
        ReadCase{
            "spacesAreATarget", R"({"action":"click","target":"  ","duration":0.1})", StepAction::Click{u"  "_s}, 0.5},
        ReadCase{"typeMayBeEmpty", R"({"action":"type","target":"#email","text":"","duration":45})",
            StepAction::Type{u"#email"_s, QString()}, 20}),
    [](const auto& info) { return info.param.name; });

TEST(StepReading, ProjectArchiveKeepsStoredDurations)
{
    // One value below and one above the limits. Archive reading returns 0.1 and 45 unchanged,
    // plain reading gives 0.5 and 20.
    for (const double stored : {0.1, 45.0}) {
        const std::string json
            = R"({"action":"hover","target":"Menu","duration":)" + text::formatFixed(stored, 1) + "}";
        EXPECT_DOUBLE_EQ(read<DemoStep>(json, {.projectArchive = true}).duration, stored);
        EXPECT_DOUBLE_EQ(read<DemoStep>(json).duration, std::clamp(stored, 0.5, 20.0));
    }
}

TEST(StepReading, NonFiniteNumbersNeverReachTheStep)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // JSON text has no form for NaN or infinity, so these values are built in memory and decoded
    // directly. The results differ by field: a NaN scroll lands on the lower limit, an infinite
    // zoom on 1 and not on 4, and a NaN wait on its default of 2.
    const std::pair<Json, StepAction> cases[] = {
        {Json{{"action", "scroll"}, {"deltaY", nan}}, StepAction::Scroll{-20000}},
        {Json{{"action", "zoom"}, {"scale", inf}}, StepAction::Zoom{1, std::nullopt}},
        {Json{{"action", "wait"}, {"seconds", nan}}, StepAction::Wait{2}},
    };
    for (const auto& [json, action] : cases) {
        EXPECT_EQ(decodeJson<DemoStep>(json).action, action) << json.dump();
        Json timed = json;
        // Archive mode skips the clamp, so it must turn away a NaN duration by other means; both
        // modes are checked.
        timed["duration"] = nan;
        EXPECT_TRUE(std::isfinite(decodeJson<DemoStep>(timed, {.projectArchive = true}).duration));
        EXPECT_TRUE(std::isfinite(decodeJson<DemoStep>(timed).duration));
    }
}

TEST(StepReading, NavigateAloneHasNothingElse)
{
    const auto a = read<DemoStep>(R"({"action":"navigate"})");
    // An explicit null reads like an absent key: the caption stays unset and a fresh id is made,
    // so the two steps differ.
    const auto b = read<DemoStep>(R"({"action":"navigate","caption":null,"id":null})");
    EXPECT_FALSE(a.id.isNull());
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.caption);
    EXPECT_FALSE(a.narration);
    EXPECT_TRUE(a.effects.empty());
}

TEST(StepReading, FailuresCarryTheirDescriptions)
{
    // An empty target fails with the same wording as an absent one, but an absent text gets the
    // general message for a missing key. Action names are case-sensitive, so "Click" is unknown.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"action":"hover","target":""})", "hover needs a target"},
        {R"({"action":"click"})", "click needs a target"},
        {R"({"action":"type","text":"Ada"})", "type needs a target"},
        {R"({"action":"type","target":"#name"})", "No value associated with key \"text\"."},
        {R"({"action":"swipe"})", "Unknown action \u201Cswipe\u201D"},
        {R"({"action":"Click","target":"x"})",
            "Unknown action \u201C"
            "Click\u201D"},
        {R"({"target":"x"})", "No value associated with key \"action\"."},
    };
    for (const auto& [json, description] : cases)
        EXPECT_EQ(readError<DemoStep>(json), description) << json;

    // The kind of failure and where it is.
    const std::pair<const char*, std::pair<JsonError::Kind, std::string>> located[] = {
        {R"({"action":"click"})", {JsonError::Kind::keyNotFound, "target"}},
        {R"({"action":"drag"})", {JsonError::Kind::dataCorrupted, "action"}},
    };
    // The path names the key at fault, even when that key is absent from the input.
    for (const auto& [json, expected] : located) {
        try {
            read<DemoStep>(json);
            ADD_FAILURE() << "read without an error: " << json;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.kind(), expected.first) << json;
            EXPECT_EQ(error.path(), expected.second) << json;
        }
    }
}

TEST(StepReading, NarrationIsAbsentWhenBlank)
{
    // Blankness covers Unicode spaces such as U+2003, which the JSON parser decodes from its
    // escape. Other narration keeps its outer spaces. A caption is treated differently: an empty
    // one stays present as an empty string.
    EXPECT_FALSE(read<DemoStep>(R"({"action":"navigate","narration":"   "})").narration);
    EXPECT_FALSE(read<DemoStep>(R"({"action":"navigate","narration":"\n\t\u2003"})").narration);
    EXPECT_EQ(read<DemoStep>(R"({"action":"navigate","narration":"  Hello there "})").narration, u"  Hello there "_s);
    EXPECT_EQ(read<DemoStep>(R"({"action":"navigate","caption":""})").caption, QString());
}

TEST(StepReading, EffectsKeepFourAndNeverFailTheStep)
{
    // Six valid effects are cut to four. One unknown kind empties the whole list, the valid badge
    // included, and a value that is no list also reads as empty. In none of these cases does the
    // step fail.
    const std::string badge = R"({"kind":"badge"})";
    std::string six = "[";
    for (int i = 0; i < 6; ++i)
        six += (i ? "," : "") + badge;
    six += "]";
    EXPECT_EQ(read<DemoStep>(R"({"action":"navigate","effects":)" + six + "}").effects.size(), 4u);
    EXPECT_TRUE(
        read<DemoStep>(R"({"action":"navigate","effects":[{"kind":"badge"},{"kind":"star"}]})").effects.empty());
    EXPECT_TRUE(read<DemoStep>(R"({"action":"navigate","effects":"none"})").effects.empty());
}

TEST(StepWriting, WritesTheFlatKeysInOrder)
{
    DemoStep step;
    // A fixed id lets the whole text be compared. The unset zoom target, caption and narration
    // must leave no key behind.
    step.id = QUuid::fromString(u"6F1C2A5E-0B7D-4C1E-9A3F-2D4B5C6E7F80"_s);
    step.action = StepAction::Zoom{2, std::nullopt};
    step.duration = 3;
    EXPECT_EQ(encodeJson(step).dump(),
        R"({"id":"6F1C2A5E-0B7D-4C1E-9A3F-2D4B5C6E7F80","action":"zoom","duration":3.0,"scale":2.0})");

    step.action = StepAction::Type{u"#name"_s, u"Ada"_s};
    step.caption = u"Sign up"_s;
    step.narration = u"Type a name."_s;
    step.effects = {StepEffect::defaults(StepEffect::Kind::arrow)};
    // The target comes straight after the action, but the typed text follows the duration, as the
    // scale does above.
    EXPECT_EQ(keysOf(encodeJson(step)),
        (std::vector<std::string>{"id", "action", "target", "caption", "effects", "narration", "duration", "text"}));
}

TEST(StepWriting, EveryKindRoundTrips)
{
    // Zoom appears twice because its target is optional. The numbers lie within the limits for
    // reading, so clamping can't alter them on the way back.
    const StepAction actions[] = {StepAction::Navigate{}, StepAction::Hover{u"Menu"_s}, StepAction::Click{u"Sign up"_s},
        StepAction::Type{u"#name"_s, u"Ada \u201Cthe\u201D first"_s}, StepAction::Scroll{-250.5},
        StepAction::Wait{3.25}, StepAction::Zoom{1.5, std::nullopt}, StepAction::Zoom{2.5, u"Pricing"_s}};
    for (const auto& action : actions) {
        DemoStep step;
        step.action = action;
        step.duration = 4.5;
        step.caption = u"Caption"_s;
        step.effects = {StepEffect::defaults(StepEffect::Kind::title)};
        EXPECT_EQ(roundTrip(step), step) << encodeJson(step).dump();
    }
}

TEST(StepTitles, NameTheAction)
{
    // The title describes the action, while the scene title may use the caption or target in its
    // place.
    struct Case {
        StepAction action;
        std::optional<QString> caption;
        QString title;
        QString sceneTitle;
    };
    // Scroll distances are cut toward zero, so -250.7 shows -250 and -0.4 shows 0 without a sign.
    // Zoom shows one decimal, and the exact tie 1.25 goes to the even digit, 1.2. A wait with a
    // caption is titled "Caption" and lends its text to the scene, but an empty caption counts as
    // none. "Pricing" serves as a scene title, "#hero" and an empty target don't, and navigate
    // ignores its caption.
    const Case cases[] = {
        {StepAction::Hover{u"Menu"_s}, {}, u"Hover \u201CMenu\u201D"_s, u"Hover \u201CMenu\u201D"_s},
        {StepAction::Click{u"Buy"_s}, {},
            u"Click \u201C"
            "Buy\u201D"_s,
            u"Click \u201C"
            "Buy\u201D"_s},
        {StepAction::Type{u"#name"_s, u"Ada"_s}, {},
            u"Type \u201C"
            "Ada\u201D"_s,
            u"Type \u201C"
            "Ada\u201D"_s},
        {StepAction::Scroll{-250.7}, {}, u"Scroll -250"_s, u"Scroll -250"_s},
        {StepAction::Scroll{-0.4}, {}, u"Scroll 0"_s, u"Scroll 0"_s},
        {StepAction::Wait{2}, {}, u"Wait"_s, u"Hold frame"_s},
        {StepAction::Wait{2}, u""_s, u"Wait"_s, u"Hold frame"_s},
        {StepAction::Wait{2}, u"The end"_s, u"Caption"_s, u"The end"_s},
        {StepAction::Zoom{1.8, std::nullopt}, {}, u"Zoom 1.8x"_s, u"Zoom 1.8x"_s},
        {StepAction::Zoom{1.8, u"#hero"_s}, {}, u"Zoom 1.8x"_s, u"Zoom 1.8x"_s},
        {StepAction::Zoom{1.25, u""_s}, {}, u"Zoom 1.2x"_s, u"Zoom 1.2x"_s},
        {StepAction::Zoom{2, u"Pricing"_s}, {}, u"Zoom 2.0x"_s, u"Pricing"_s},
        {StepAction::Navigate{}, u"Welcome"_s, u"Open URL"_s, u"Open URL"_s},
    };
    for (const auto& c : cases) {
        DemoStep step;
        step.action = c.action;
        step.caption = c.caption;
        EXPECT_EQ(step.title(), c.title);
        EXPECT_EQ(step.sceneTitle(), c.sceneTitle);
    }
}

TEST(StepTitles, IgnoreTheNumericLocale)
{
    // Kept as a string because a later setlocale call may overwrite the returned buffer. The
    // default-constructed QLocale likewise captures the current default.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const QLocale savedLocale;
    // The machine must have this locale installed. If it hasn't, the test stops before it has
    // changed either setting.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DemoStep step;
    // German formatting would write 1,8 here and could group the digits of -12345 below; titles
    // and JSON must show neither.
    step.action = StepAction::Zoom{1.8, std::nullopt};
    EXPECT_EQ(step.title(), u"Zoom 1.8x"_s);
    step.action = StepAction::Scroll{-12345.9};
    EXPECT_EQ(step.title(), u"Scroll -12345"_s);
    step.action = StepAction::Wait{2.5};
    EXPECT_NE(encodeJson(step).dump().find(R"("seconds":2.5)"), std::string::npos);
    // Both settings are process-wide, so tests that run later would inherit them.
    std::setlocale(LC_NUMERIC, saved.c_str());
    QLocale::setDefault(savedLocale);
}

TEST(StepKinds, SetKindKeepsTheTarget)
{
    // The duration is an input here because a change to wait takes its seconds from it.
    struct Case {
        StepAction from;
        double duration;
        Kind to;
        StepAction expected;
    };
    // The target carries over when the new kind has one, and a zoom without a target gives click
    // an empty one. Setting type on a type step keeps its text, but setting scroll or zoom again
    // resets the amount: 900 becomes 400 and 3 becomes 1.8. A wait of 4 in a step of 3 seconds
    // becomes a wait of 3.
    const Case cases[] = {
        {StepAction::Click{u"Buy"_s}, 2.5, Kind::type, StepAction::Type{u"Buy"_s, {}}},
        {StepAction::Type{u"#a"_s, u"Ada"_s}, 2.5, Kind::type, StepAction::Type{u"#a"_s, u"Ada"_s}},
        {StepAction::Wait{5}, 5, Kind::zoom, StepAction::Zoom{1.8, std::nullopt}},
        {StepAction::Scroll{900}, 3, Kind::wait, StepAction::Wait{3}},
        {StepAction::Scroll{900}, 3, Kind::scroll, StepAction::Scroll{400}},
        {StepAction::Zoom{3, u"Plans"_s}, 3, Kind::zoom, StepAction::Zoom{1.8, u"Plans"_s}},
        {StepAction::Zoom{3, u"Plans"_s}, 3, Kind::hover, StepAction::Hover{u"Plans"_s}},
        {StepAction::Zoom{3, std::nullopt}, 3, Kind::click, StepAction::Click{QString()}},
        {StepAction::Wait{4}, 3, Kind::wait, StepAction::Wait{3}},
        {StepAction::Hover{u"Menu"_s}, 3, Kind::navigate, StepAction::Navigate{}},
    };
    for (const auto& c : cases) {
        DemoStep step;
        step.action = c.from;
        // Must be set before setKind, which reads it for the wait rows.
        step.duration = c.duration;
        step.setKind(c.to);
        EXPECT_EQ(step.action, c.expected) << encodeJson(step).dump();
        EXPECT_EQ(step.action.kind(), c.to);
    }
}

} // namespace
