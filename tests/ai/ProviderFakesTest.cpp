/*
 * Sends hand-built requests to fake provider servers and pins which ones they refuse, with what
 * status and what message. In most tests chatBody or a literal gives a valid request, one detail
 * is changed, and post sends it and boils the reply down to a Refusal for comparison. A valid
 * request is checked as well, so a refusal can be put down to the changed detail. The Gemini test
 * takes another path: it builds its request with providerRequest and also runs it through send, to
 * see the sentence a user would get.
 */
#include "ai/ProviderRequest.h"

#include "ai/AITesting.h"
#include "fakes/AnthropicFake.h"
#include "fakes/HostedServiceFake.h"
#include "fakes/OpenAICompatibleFake.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using nlohmann::json;
using Flavour = OpenAICompatibleFake::Flavour;

// The fakes refuse what the services refuse, so a passing client test means a request the
// service would take.
namespace {

// Also holds successful replies: the message is then empty and only the status counts.
struct Refusal {
    int status = 0;
    std::string message;
};

Refusal post(const std::string& url, const json& body, std::vector<std::pair<QByteArray, QByteArray>> headers)
{
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(QString::fromStdString(url));
    request.headers = std::move(headers);
    request.setHeader("Content-Type", "application/json");
    request.body = QByteArray::fromStdString(body.dump());
    // Waits for the reply, so calls run strictly one after another. perform hands a 400 or 401
    // back as an ordinary reply, which is why the status can be read here.
    const HttpReply reply = awaitResult(VudovaHTTP::perform(std::move(request), {}));
    // With exceptions off, an empty or non-JSON body parses to a discarded value. That is not an
    // object, so the message stays empty and the status still reaches the test.
    const json answer = json::parse(reply.body.toStdString(), nullptr, false);
    std::string message;
    // An error is either a plain string or an object with the text under "message"; an object
    // without that field gives an empty message.
    if (answer.is_object() && answer.contains("error"))
        message = answer["error"].is_string() ? answer["error"].get<std::string>()
                                              : answer["error"].value("message", std::string());
    return {reply.status, message};
}

// Changes follow JSON merge patch rules: a null removes the key, objects merge, and an array such
// as messages replaces the old one whole. So max_tokens 10 with max_completion_tokens null swaps
// one limit for the other.
json chatBody(json changes)
{
    json body{{"model", "m"}, {"max_completion_tokens", 10}, {"messages", json::array({{{"role", "user"}, {"content", "hi"}}})}};
    body.merge_patch(changes);
    return body;
}

} // namespace

TEST(ProviderFakes, OpenAICompatibleChecks)
{
    OpenAICompatibleFake openAI(Flavour::openAI);
    const std::string url = openAI.server().baseUrl() + "/v1/chat/completions";
    const std::vector<std::pair<QByteArray, QByteArray>> bearer{{"Authorization", QByteArray("Bearer ") + OpenAICompatibleFake::key}};
    // Valid as plain JSON Schema, but it lacks "required" and "additionalProperties": false, which
    // strict mode demands.
    const json looseSchema{{"type", "object"}, {"properties", {{"a", {{"type", "string"}}}}}};
    // The first two rows differ only in the null: with it max_tokens stands alone and is
    // unsupported, without it both limits are present and the complaint is about the pair.
    const std::vector<std::pair<json, std::string>> cases{
        {chatBody({{"max_tokens", 10}, {"max_completion_tokens", nullptr}}), "Unsupported parameter: 'max_tokens'"},
        {chatBody({{"max_tokens", 10}}), "max_tokens and max_completion_tokens cannot both be set."},
        {chatBody({{"provider", {{"data_collection", "deny"}}}}), "Unrecognized request argument supplied: provider"},
        {chatBody({{"response_format", {{"type", "json_schema"},
                       {"json_schema", {{"name", "s"}, {"strict", true}, {"schema", looseSchema}}}}}}),
            "Invalid schema for response_format 's'"},
        {chatBody({{"messages", json::array({{{"role", "user"}, {"content", json::array({{{"type", "image_url"},
                                                  {"image_url", {{"url", "https://example.com/a.jpg"}}}}})}}})}}),
            "Invalid image URL"},
        {chatBody({{"system", "s"}}), "Unrecognized request argument supplied: system"},
    };
    for (const auto& [body, message] : cases) {
        const Refusal refusal = post(url, body, bearer);
        EXPECT_EQ(refusal.status, 400) << body.dump();
        // rfind from position 0 can match only at the start, so this is a prefix test and the fake
        // may add detail after the expected text.
        EXPECT_EQ(refusal.message.rfind(message, 0), 0u) << refusal.message;
    }
    // The unchanged body gets 401 without the key and 200 with it, so the 400s above come from the
    // changes alone.
    EXPECT_EQ(post(url, chatBody(json::object()), {}).status, 401);
    EXPECT_EQ(post(url, chatBody(json::object()), bearer).status, 200);

    // max_tokens and provider, both refused by the OpenAI flavour, are accepted together by this
    // one.
    OpenAICompatibleFake openRouter(Flavour::openRouter);
    EXPECT_EQ(post(openRouter.server().baseUrl() + "/api/v1/chat/completions",
                  chatBody({{"max_tokens", 10}, {"max_completion_tokens", nullptr}, {"provider", {{"data_collection", "deny"}}}}),
                  bearer)
                  .status,
        200);
}

TEST(ProviderFakes, GeminiRefusesAWrongKeyAsAnInvalidArgument)
{
    OpenAICompatibleFake gemini(Flavour::gemini);
    const QByteArray body = QByteArray::fromStdString(chatBody({{"max_tokens", 10}, {"max_completion_tokens", nullptr}}).dump());
    // providerRequest works out the address and headers itself and returns a GET without a body,
    // so method and body are filled in afterwards.
    HttpRequest request = providerRequest(PlannerSource::gemini, QStringLiteral("/chat/completions"), QStringLiteral("sk-wrong"));
    request.method = "POST";
    request.body = body;
    // The request is copied, not moved, because send needs it again below.
    const HttpReply reply = awaitResult(VudovaHTTP::perform(request, {}));
    EXPECT_EQ(reply.status, 400);
    // This error arrives wrapped in an array, hence the [0]. post looks for an object at the top
    // level and would report an empty message.
    const json error = json::parse(reply.body.toStdString())[0]["error"];
    EXPECT_EQ(error["status"], "INVALID_ARGUMENT");
    EXPECT_EQ(error["details"][0]["reason"], "API_KEY_INVALID");
    // A wrong key comes back as 400 here, not 401, yet send must still tell the user to check the
    // key.
    EXPECT_EQ(failureOf(VudovaHTTP::send(request, {})), "Check the API key and its model permissions.");
}

TEST(ProviderFakes, AnthropicChecks)
{
    AnthropicFake fake;
    const std::string url = fake.server().baseUrl() + "/v1/messages";
    const std::vector<std::pair<QByteArray, QByteArray>> headers{{"x-api-key", AnthropicFake::key}, {"anthropic-version", "2023-06-01"}};
    const json body{{"model", "m"}, {"max_tokens", 10}, {"messages", json::array({{{"role", "user"}, {"content", "hi"}}})}};
    EXPECT_EQ(post(url, body, headers).status, 200);
    EXPECT_EQ(post(url, body, {{"x-api-key", AnthropicFake::key}}).message, "anthropic-version: header is required");
    // The right key in the wrong header counts as no key: it must come in x-api-key.
    EXPECT_EQ(post(url, body, {{"Authorization", QByteArray("Bearer ") + AnthropicFake::key}, {"anthropic-version", "2023-06-01"}}).status, 401);

    // Each variant starts from a fresh copy of the accepted body, so it breaks one rule at a time.
    json system = body;
    system["messages"].insert(system["messages"].begin(), json{{"role", "system"}, {"content", "s"}});
    EXPECT_EQ(post(url, system, headers).status, 400);
    json noLimit = body;
    noLimit.erase("max_tokens");
    EXPECT_EQ(post(url, noLimit, headers).message, "max_tokens: Field required");
    json tool = body;
    tool["tools"] = json::array({{{"name", "t"}, {"input_schema", {{"type", "array"}}}}});
    EXPECT_EQ(post(url, tool, headers).status, 400);
    // The schema is repaired first, so the next 400 can only come from tool_choice naming "other"
    // when the list holds just "t".
    tool["tools"][0]["input_schema"] = {{"type", "object"}};
    tool["tool_choice"] = {{"type", "tool"}, {"name", "other"}};
    EXPECT_EQ(post(url, tool, headers).status, 400);
}

TEST(ProviderFakes, HostedServiceChecks)
{
    HostedServiceFake fake;
    const std::string base = fake.server().baseUrl() + "/v1/";
    const std::pair<QByteArray, QByteArray> bearer{"Authorization", QByteArray("Bearer ") + HostedServiceFake::token};
    const json shots{{"model", "m"}, {"ticket", HostedServiceFake::ticket}, {"movie", json::object()}};
    // This endpoint goes by the ticket in the body: adding the bearer token turns an accepted
    // request into a 400.
    EXPECT_EQ(post(base + "direct-shots", shots, {bearer}).status, 400);
    EXPECT_EQ(post(base + "direct-shots", shots, {}).status, 200);
    EXPECT_EQ(post(base + "me", json::object(), {}).status, 401);
    EXPECT_EQ(post(base + "device", json::object(), {bearer}).status, 400);
    EXPECT_EQ(post(base + "device/exchange", json{{"secret", "guess"}}, {}).status, 400);
    EXPECT_EQ(post(base + "plan", json{{"scenario", "s"}}, {bearer}).message, "Missing context.");
}
