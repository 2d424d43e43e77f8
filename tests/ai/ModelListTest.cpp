/*
 * Feeds provider list replies to catalogModels and checks which models it keeps, how it names them
 * and in what order they come out. The helper flattens the result to strings, so one comparison
 * covers id, name and order together. Replies that yield no text model must throw a PlannerError
 * with one fixed sentence. The last test looks up planner sources by string and does not touch the
 * catalog.
 */
#include "ai/ModelCatalog.h"

#include "model/EnumCases.h"
#include "model/PlannerError.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// Keeps the order of catalogModels. A PlannerError is not caught here, so a refused list fails the
// test.
std::vector<std::string> listed(PlannerSource source, const std::string& body)
{
    std::vector<std::string> models;
    for (const AIModel& model : catalogModels(source, QByteArray::fromStdString(body)))
        models.push_back(model.id.toStdString() + "=" + model.name.toStdString());
    return models;
}

struct ListCase {
    PlannerSource source;
    std::string body;
    std::vector<std::string> models;
};

} // namespace

TEST(ModelList, KeepsTheTextModelsOfEachProvider)
{
    // The lists come out sorted by name, not in reply order: case is ignored and digits compare as
    // numbers, so "Model 9" stands before "Model 10". An OpenRouter entry is dropped for a list of
    // modalities made up of strings without "text"; a bare string or a list holding 3 keeps it.
    // For the api source a display_name of 7 falls back to the id, not to "name", and an entry
    // without a string id is skipped.
    const std::vector<ListCase> cases{
        {PlannerSource::openAI,
            R"({"object": "list", "data": [{"id": "whisper-1"}, {"id": "gpt-5.4"}, {"id": "dall-e-3"},
               {"id": "o3-mini"}, {"id": "gpt-4o-realtime-preview"}, {"id": "text-embedding-3-small"},
               {"id": "gpt-4o-mini-tts"}, {"id": "gpt-4o-transcribe"}, {"id": "omni-moderation-latest"}]})",
            {"gpt-5.4=gpt-5.4", "o3-mini=o3-mini", "omni-moderation-latest=omni-moderation-latest"}},
        {PlannerSource::gemini,
            R"({"object": "list", "data": [{"id": "models/gemini-2.5-flash", "owned_by": "google"},
               {"id": "models/text-embedding-004"}, {"id": "models/gemini-2.0-flash-live-001"},
               {"id": "models/gemini-2.5-flash-image"}, {"id": "models/imagen-4.0-generate-001"},
               {"id": "gemini-embedding-001"}]})",
            {"gemini-2.5-flash=gemini-2.5-flash"}},
        {PlannerSource::openRouter,
            R"({"data": [
               {"id": "a/image-only", "name": "Image Only", "architecture": {"output_modalities": ["image"]}},
               {"id": "a/both", "name": "Both", "architecture": {"output_modalities": ["text", "image"]}},
               {"id": "a/plain", "name": "Plain"},
               {"id": "a/odd", "name": "Odd", "architecture": {"output_modalities": "text"}},
               {"id": "a/mixed", "name": "Mixed", "architecture": {"output_modalities": ["image", 3]}}]})",
            {"a/both=Both", "a/mixed=Mixed", "a/odd=Odd", "a/plain=Plain"}},
        {PlannerSource::api,
            R"({"data": [{"type": "model", "id": "claude-sonnet-5-5", "display_name": "Claude Sonnet 5.5"},
               {"type": "model", "id": "zeta", "display_name": 7, "name": "Ignored"},
               {"id": "claude-y", "name": "Claude Y"}, {"id": 12}, {"name": "no id"}],
               "has_more": false})",
            {"claude-sonnet-5-5=Claude Sonnet 5.5", "claude-y=Claude Y", "zeta=zeta"}},
        {PlannerSource::openRouter,
            R"({"data": [{"id": "m10", "name": "Model 10"}, {"id": "m9", "name": "Model 9"},
               {"id": "lower", "name": "model 9"}, {"id": "b", "name": "beta"}, {"id": "A", "name": "Alpha"}]})",
            {"A=Alpha", "b=beta", "m9=Model 9", "lower=model 9", "m10=Model 10"}},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(listed(testCase.source, testCase.body), testCase.models) << testCase.body;
}

TEST(ModelList, RefusesAListWithoutTextModels)
{
    // A bare 4 beside "gpt-5" refuses the whole list, unlike the objects with a bad or missing id
    // above, which are merely skipped.
    for (const std::string body : {R"({"data": [{"id": "dall-e-3"}]})", R"({"data": {}})", R"({"models": []})",
             R"([1, 2])", R"({"data": [{"id": "gpt-5"}, 4]})", "<html>Bad gateway</html>", "", R"({"data": [{"id")"}) {
        try {
            catalogModels(PlannerSource::openAI, QByteArray::fromStdString(body));
            // Reached when nothing was thrown; without it an accepted body would pass unnoticed.
            ADD_FAILURE() << body;
        } catch (const PlannerError& error) {
            EXPECT_STREQ(error.what(), "No text models found. Enter the model ID manually.") << body;
        }
    }
}

TEST(ModelList, SourcesAreFoundByTheirStoredValueOnly)
{
    // caseNamed gives a result that tests false when nothing matches, and letter case counts:
    // "openai" finds no source.
    EXPECT_EQ(caseNamed<PlannerSource>(QStringLiteral("api")), PlannerSource::api);
    EXPECT_FALSE(caseNamed<PlannerSource>(QStringLiteral("Anthropic")));
    EXPECT_FALSE(caseNamed<PlannerSource>(QStringLiteral("openai")));
}
