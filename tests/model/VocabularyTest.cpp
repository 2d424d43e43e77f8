#include "JsonTesting.h"
#include "model/AIModel.h"
#include "model/EnumCases.h"
#include "model/PlannerSource.h"
#include "model/VideoIntent.h"
#include "model/VideoLanguage.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

TEST(Languages, StoredCodesAndNames)
{
    EXPECT_EQ(read<VideoLanguage>(R"("en")"), VideoLanguage::en);
    EXPECT_EQ(languageName(read<VideoLanguage>(R"("en")")), u"English"_s);
    EXPECT_EQ(languageName(VideoLanguage::match), u"Match website"_s);
    EXPECT_EQ(languageName(VideoLanguage::sv), u"Swedish"_s);
    for (const char* json : {R"("EN")", R"("English")", R"("")", R"(1)"})
        EXPECT_NE(readError<VideoLanguage>(json), "") << json;
    const auto all = allCases<VideoLanguage>();
    ASSERT_EQ(all.size(), 17u);
    EXPECT_EQ(all.front(), VideoLanguage::match);
    for (const auto language : all)
        EXPECT_FALSE(languageName(language).isEmpty());
}

TEST(Intents, StoredByCaseName)
{
    EXPECT_EQ(read<VideoIntent>(R"("tour")"), VideoIntent::tour);
    EXPECT_EQ(encodeJson(VideoIntent::shortVideo), "short");
    EXPECT_EQ(read<VideoIntent>(R"("short")"), VideoIntent::shortVideo);
    EXPECT_NE(readError<VideoIntent>(R"("Tour")"), "");
}

TEST(Models, RequiredKeysAndExtraKeys)
{
    EXPECT_NE(readError<AIModel>(R"({"id":"gpt-5.4"})"), "");
    const auto model = read<AIModel>(R"({"id":"gpt-5.4","name":"GPT","context":128000})");
    EXPECT_EQ(model, (AIModel{u"gpt-5.4"_s, u"GPT"_s}));
    EXPECT_EQ(encodeJson(model).dump(), R"({"id":"gpt-5.4","name":"GPT"})");
    EXPECT_NE(model, (AIModel{u"gpt-5.4"_s, u"GPT 5.4"_s}));
}

TEST(PlannerSources, AccountsPresetsAndRawValues)
{
    EXPECT_EQ(plannerAccount(PlannerSource::api), u"anthropic-api-key"_s);
    EXPECT_EQ(plannerAccount(PlannerSource::openRouter), u"openRouter-api-key"_s);
    EXPECT_EQ(plannerAccount(PlannerSource::gemini), u"gemini-api-key"_s);
    EXPECT_TRUE(plannerPresets(PlannerSource::builtIn).empty());
    EXPECT_EQ(plannerPresets(PlannerSource::kestrava).front(),
        (AIModel{u"anthropic/claude-haiku-5.5"_s, u"Claude Haiku 5.5"_s}));
    const auto router = plannerPresets(PlannerSource::openRouter);
    ASSERT_EQ(router.size(), 4u);
    EXPECT_EQ(router[3].name, u"anthropic/claude-sonnet-5.5"_s);
    EXPECT_EQ(caseNamed<PlannerSource>(u"api"_s), PlannerSource::api);
    EXPECT_FALSE(caseNamed<PlannerSource>(u"Anthropic"_s));
}

} // namespace
