#include "model/StepEffect.h"

#include "JsonTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

struct EffectCase {
    const char* name;
    std::string json;
    QString text;
    double x, y, size;
    StepEffect::Tint color;
    double start, end;
};

class EffectReading : public ::testing::TestWithParam<EffectCase> { };

TEST_P(EffectReading, AppliesDefaultsAndLimits)
{
    const auto& c = GetParam();
    const auto effect = read<StepEffect>(c.json);
    EXPECT_EQ(effect.text, c.text);
    EXPECT_DOUBLE_EQ(effect.x, c.x);
    EXPECT_DOUBLE_EQ(effect.y, c.y);
    EXPECT_DOUBLE_EQ(effect.size, c.size);
    EXPECT_EQ(effect.color, c.color);
    EXPECT_DOUBLE_EQ(effect.start, c.start);
    EXPECT_DOUBLE_EQ(effect.end, c.end);
}

using T = StepEffect::Tint;

INSTANTIATE_TEST_SUITE_P(Cases, EffectReading,
    ::testing::Values(EffectCase{"badge", R"({"kind":"badge"})", u"New"_s, 0.78, 0.18, 1, T::mint, 0, 1},
        EffectCase{"title", R"({"kind":"title"})", u"Your title"_s, 0.5, 0.18, 1, T::mint, 0, 1},
        EffectCase{"arrow", R"({"kind":"arrow"})", u"New"_s, 0.5, 0.5, 1, T::mint, 0, 1},
        EffectCase{"clamped", R"({"kind":"spotlight","x":1.5,"y":-2,"size":0.2,"color":"coral"})", u"New"_s, 0.97, 0.03,
            0.6, T::coral, 0, 1},
        EffectCase{"lateStart", R"({"kind":"outline","start":0.95,"end":0.97,"size":5})", u"New"_s, 0.5, 0.5, 2,
            T::mint, 0.9, 1},
        EffectCase{
            "shortWindow", R"({"kind":"outline","start":0.5,"end":0.55})", u"New"_s, 0.5, 0.5, 1, T::mint, 0.5, 0.6},
        EffectCase{"wrongTypes", R"({"kind":"title","text":7,"x":"left","color":"purple","id":"nope","end":null})",
            u"Your title"_s, 0.5, 0.18, 1, T::mint, 0, 1}),
    [](const auto& info) { return info.param.name; });

TEST(EffectReading, TextIsCutToFortyEightCharacters)
{
    const QString sixty(60, u'a');
    EXPECT_EQ(read<StepEffect>(R"({"kind":"badge","text":")" + sixty.toStdString() + "\"}").text, QString(48, u'a'));
    // A flag is one character of two scalars: it is never split.
    QString flags;
    for (int i = 0; i < 50; ++i)
        flags += u"\U0001F1E9\U0001F1EA"_s;
    const auto effect = read<StepEffect>(R"({"kind":"title","text":")" + flags.toStdString() + "\"}");
    EXPECT_EQ(effect.text.size(), 48 * 4);
}

TEST(EffectReading, KindIsRequired)
{
    EXPECT_NE(readError<StepEffect>(R"({"kind":"star"})"), "");
    EXPECT_NE(readError<StepEffect>(R"({"text":"Hi"})"), "");
    EXPECT_NE(readError<StepEffect>(R"({"kind":"Badge"})"), "");
}

TEST(EffectReading, NonFiniteValuesNeverReachTheRecord)
{
    Json json = Json::object({{"kind", "badge"}});
    json["x"] = std::numeric_limits<double>::quiet_NaN();
    json["y"] = std::numeric_limits<double>::infinity();
    json["end"] = std::numeric_limits<double>::quiet_NaN();
    const auto effect = decodeJson<StepEffect>(json);
    EXPECT_DOUBLE_EQ(effect.x, 0.03);
    EXPECT_DOUBLE_EQ(effect.y, 0.03);
    EXPECT_DOUBLE_EQ(effect.end, 0.1);
}

TEST(EffectWriting, NineKeysAndRoundTrip)
{
    auto effect = StepEffect::defaults(StepEffect::Kind::arrow);
    effect.color = StepEffect::Tint::amber;
    effect.start = 0.25;
    effect.end = 0.75;
    const auto json = encodeJson(effect);
    EXPECT_EQ(
        keysOf(json), (std::vector<std::string>{"id", "kind", "text", "x", "y", "size", "color", "start", "end"}));
    EXPECT_EQ(json["color"], "amber");
    EXPECT_EQ(roundTrip(effect), effect);
    EXPECT_TRUE(takesText(StepEffect::Kind::badge));
    EXPECT_FALSE(takesText(StepEffect::Kind::spotlight));
    EXPECT_EQ(tintColor(StepEffect::Tint::coral), qRgb(0xFF, 0x82, 0x7E));
}

TEST(EffectCues, ProgressEasesIn)
{
    StepEffect effect;
    effect.start = 0.2;
    effect.end = 0.6;
    const auto cue = EffectCue::place(effect, 1.5, 2.5);
    EXPECT_DOUBLE_EQ(cue.start, 2.0);
    EXPECT_DOUBLE_EQ(cue.end, 3.0);

    const std::pair<double, std::optional<double>> cases[]
        = {{1.99, std::nullopt}, {3.0, std::nullopt}, {2.0, 0.0}, {2.12, 0.875}, {2.24, 1.0}, {2.9, 1.0}};
    for (const auto& [time, expected] : cases) {
        const auto progress = cue.progress(time);
        ASSERT_EQ(progress.has_value(), expected.has_value()) << time;
        if (expected) {
            EXPECT_NEAR(*progress, *expected, 1e-12) << time;
        }
    }

    const EffectCue shortCue{effect, 2.0, 2.2};
    EXPECT_NEAR(*shortCue.progress(2.05), 0.875, 1e-12);
    EXPECT_NEAR(*shortCue.progress(2.1), 1.0, 1e-12);
}

} // namespace
