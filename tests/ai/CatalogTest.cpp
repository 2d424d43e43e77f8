#include "ai/ModelCatalog.h"

#include "ai/AITesting.h"
#include "fakes/AnthropicFake.h"
#include "fakes/OpenAICompatibleFake.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using nlohmann::json;
using Flavour = OpenAICompatibleFake::Flavour;

TEST(Catalog, ListsEachProvidersTextModels)
{
    OpenAICompatibleFake gemini(Flavour::gemini);
    gemini.setModels(json::parse(R"([{"id": "models/gemini-2.5-flash", "object": "model", "owned_by": "google"},
        {"id": "models/text-embedding-004", "object": "model", "owned_by": "google"}])"));
    // The "models/" prefix is cut from the id, the embedding model is left out, and an entry
    // without a display name is named by its id.
    const auto models = awaitResult(catalog(PlannerSource::gemini, QString::fromLatin1(OpenAICompatibleFake::key), {}));
    EXPECT_EQ(models, (std::vector<AIModel>{{QStringLiteral("gemini-2.5-flash"), QStringLiteral("gemini-2.5-flash")}}));
    EXPECT_EQ(gemini.modelRequests().at(0).target, "/v1beta/openai/models");

    AnthropicFake anthropic;
    anthropic.setModels(json::parse(R"([{"type": "model", "id": "claude-sonnet-5-5", "display_name": "Claude Sonnet 5.5",
        "created_at": "2026-09-01T00:00:00Z"}])"));
    const auto claude = awaitResult(catalog(PlannerSource::api, QString::fromLatin1(AnthropicFake::key), {}));
    EXPECT_EQ(claude, (std::vector<AIModel>{{QStringLiteral("claude-sonnet-5-5"), QStringLiteral("Claude Sonnet 5.5")}}));
    EXPECT_EQ(anthropic.modelRequests().at(0).target, "/v1/models?limit=1000");
}

TEST(Catalog, FailsAsTheServiceAnswers)
{
    OpenAICompatibleFake openAI(Flavour::openAI);
    EXPECT_EQ(failureOf(catalog(PlannerSource::openAI, QStringLiteral("sk-wrong"), {})),
        "Check the API key and its model permissions.");
    EXPECT_EQ(failureOf(catalog(PlannerSource::openAI, QString::fromLatin1(OpenAICompatibleFake::key), {})),
        "No text models found. Enter the model ID manually.");
    EXPECT_EQ(failureOf(catalog(PlannerSource::kestrava, QStringLiteral("token"), {})),
        "Add your API key in planner settings.");
    EXPECT_EQ(failureOf(catalog(PlannerSource::openAI, QString(), {})), "Add your API key in planner settings.");
    // Only the wrong key and the call that found no text models reached this service. An empty key
    // is refused before a request is made, so the count stays at 2.
    EXPECT_EQ(openAI.modelRequests().size(), 2u);
}
