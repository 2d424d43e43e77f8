/*
 * Drives ScenarioPlanner against provider fakes and checks the requests sent, the answers read
 * back and the sentences given on failure. A test sets a reply on a fake, starts a call, waits for
 * it with awaitResult or failureOf, and can then inspect what the fake recorded. Passing pictures
 * switches a call to structured output: a JSON schema for the OpenAI-compatible providers, a
 * forced tool for Anthropic. One test goes below the planner and sends an HTTP request directly to
 * reach its time-out.
 */
#include "ai/ProviderRequest.h"
#include "ai/ScenarioPlanner.h"

#include "ai/AITesting.h"
#include "fakes/AnthropicFake.h"
#include "fakes/OpenAICompatibleFake.h"
#include "model/PlannerError.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using nlohmann::json;
using Flavour = OpenAICompatibleFake::Flavour;

namespace {

// The sizes count four leading bytes plus the text, 4 + 6 and 4 + 7, so a changed literal needs a
// changed size. Lengths 10 and 11 also give different base64 padding, "==" and "=".
const std::vector<QByteArray> twoPictures{QByteArray("\xFF\xD8\xFF\xE0jpeg-1", 10), QByteArray("\xFF\xD8\xFF\xDBjpeg-22", 11)};

// Reads from the folder named by KESTRAVA_RESOURCES. A file that does not open records a failure
// with its name and returns an empty text, on which json::parse in shotSchema then throws.
std::string resourceText(const char* name)
{
    QFile file(qEnvironmentVariable("KESTRAVA_RESOURCES") + u'/' + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

json shotSchema()
{
    return json::parse(resourceText("ShotSchema.json"));
}

QCoro::Task<QString> chat(PlannerSource source, const char* key, std::vector<QByteArray> images = {})
{
    return ScenarioPlanner::generate(QStringLiteral("System text"), QStringLiteral("User text"), std::move(images), 700,
        configOf(source, key), {});
}

// tokenKey is the body field that carries the token limit, which differs between providers.
struct FlavourCase {
    Flavour flavour;
    PlannerSource source;
    const char* tokenKey;
};

const std::vector<FlavourCase> flavours{
    {Flavour::openAI, PlannerSource::openAI, "max_completion_tokens"},
    {Flavour::gemini, PlannerSource::gemini, "max_tokens"},
    {Flavour::openRouter, PlannerSource::openRouter, "max_tokens"},
};

} // namespace

TEST(ProviderChat, OpenAICompatibleBodiesWithoutPictures)
{
    for (const auto& [flavour, source, tokenKey] : flavours) {
        // A new fake per pass starts with no recorded requests, so at(0) below is this pass's own.
        OpenAICompatibleFake fake(flavour);
        fake.reply(OpenAICompatibleFake::completion("the answer"));
        EXPECT_EQ(awaitResult(chat(source, OpenAICompatibleFake::key)), QStringLiteral("the answer"));
        // The whole body is compared, so a stray field such as response_format or provider would
        // fail this test. configOf is given no model here, and "fake-model" is what must arrive.
        const json expected{{"model", "fake-model"}, {tokenKey, 700},
            {"messages", json::array({{{"role", "system"}, {"content", "System text"}},
                             {{"role", "user"}, {"content", "User text"}}})}};
        EXPECT_EQ(fake.lastChatBody(), expected) << tokenKey;
        const auto request = fake.chatRequests().at(0);
        EXPECT_EQ(request.header("authorization"), std::string("Bearer ") + OpenAICompatibleFake::key);
        EXPECT_EQ(request.header("content-type"), "application/json");
        EXPECT_EQ(request.path, fake.basePath() + "/chat/completions");
    }
}

TEST(ProviderChat, OpenAICompatibleBodiesWithPictures)
{
    for (const auto& [flavour, source, tokenKey] : flavours) {
        OpenAICompatibleFake fake(flavour);
        fake.reply(OpenAICompatibleFake::completion(R"({"shots": [], "hero": 1})"));
        EXPECT_EQ(awaitResult(chat(source, OpenAICompatibleFake::key, twoPictures)), QStringLiteral(R"({"shots": [], "hero": 1})"));
        const json body = fake.lastChatBody();
        const json content = body["messages"][1]["content"];
        ASSERT_EQ(content.size(), 3u);
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(content[0], (json{{"type", "text"}, {"text", "User text"}}));
        EXPECT_EQ(content[1]["image_url"]["url"], "data:image/jpeg;base64," + twoPictures[0].toBase64().toStdString());
        EXPECT_EQ(content[2]["image_url"]["url"], "data:image/jpeg;base64," + twoPictures[1].toBase64().toStdString());
        EXPECT_EQ(body["response_format"], (json{{"type", "json_schema"},
                                               {"json_schema", {{"name", "shot_direction"}, {"strict", true},
                                                                   {"schema", shotSchema()}}}}));
        // One loop covers three flavours, but just OpenRouter may receive this field; the bodies
        // of the other two must stay without it.
        EXPECT_EQ(body.contains("provider"), source == PlannerSource::openRouter);
        if (source == PlannerSource::openRouter) {
            EXPECT_EQ(body["provider"], (json{{"data_collection", "deny"}}));
        }
        EXPECT_FALSE(body.contains("tools"));
    }
}

TEST(ProviderChat, AnthropicBodies)
{
    AnthropicFake fake;
    fake.reply(AnthropicFake::text("plain answer"));
    EXPECT_EQ(awaitResult(chat(PlannerSource::api, AnthropicFake::key)), QStringLiteral("plain answer"));
    // Here the system text is a field of its own, not a first message as in the OpenAI shape, and
    // the key travels in x-api-key without an Authorization header.
    EXPECT_EQ(fake.lastMessageBody(), (json{{"model", "fake-model"}, {"max_tokens", 700}, {"system", "System text"},
                                          {"messages", json::array({{{"role", "user"}, {"content", "User text"}}})}}));
    const auto request = fake.messageRequests().at(0);
    EXPECT_EQ(request.header("x-api-key"), AnthropicFake::key);
    EXPECT_EQ(request.header("anthropic-version"), "2023-06-01");
    EXPECT_FALSE(request.hasHeader("authorization"));

    const json shots{{"shots", json::array()}, {"hero", 1}};
    fake.reply(AnthropicFake::toolUse(shots));
    const QString answer = awaitResult(chat(PlannerSource::api, AnthropicFake::key, twoPictures));
    // The answer is the tool's input turned back into text; parsing it first keeps spacing out of
    // the comparison.
    EXPECT_EQ(json::parse(answer.toStdString()), shots);
    const json body = fake.lastMessageBody();
    EXPECT_EQ(body["system"], "System text");
    ASSERT_EQ(body["messages"].size(), 1u);
    const json content = body["messages"][0]["content"];
    ASSERT_EQ(content.size(), 3u);
    // The picture is bare base64 with its media type beside it, not a data URL as in the OpenAI
    // shape.
    EXPECT_EQ(content[2], (json{{"type", "image"}, {"source", {{"type", "base64"}, {"media_type", "image/jpeg"},
                                                               {"data", twoPictures[1].toBase64().toStdString()}}}}));
    EXPECT_EQ(body["tools"], json::array({{{"name", "direct_scenes"},
                                 {"description", "Compose the whole sequence using the permitted visual tools."},
                                 {"input_schema", shotSchema()}}}));
    // Naming the tool obliges the model to call it instead of answering in prose.
    EXPECT_EQ(body["tool_choice"], (json{{"type", "tool"}, {"name", "direct_scenes"}}));
}

TEST(ProviderChat, ReadsTheAnswerInItsOrder)
{
    OpenAICompatibleFake openAI(Flavour::openAI);
    // A top-level content list is read before choices, which is empty here and would give no
    // answer.
    openAI.reply(FakeResponse::json(R"({"content": [{"type": "text", "text": "from content"}], "choices": []})"));
    EXPECT_EQ(awaitResult(chat(PlannerSource::openAI, OpenAICompatibleFake::key)), QStringLiteral("from content"));

    const std::string unreadable = "Could not read the generated plan. Choose another text model or shorten your instructions.";
    // A 200 whose body is empty, not JSON or cut short reads the same: the parser's findings go to the log.
    for (auto response : {OpenAICompatibleFake::refusal("I can't help with that."),
             FakeResponse::json(R"({"choices": []})"), FakeResponse::json(R"([1])"),
             FakeResponse::json(R"({"choices": [{"message": {"content": 42}}]})"), FakeResponse::json(""),
             FakeResponse::bytes("<html><body>Bad gateway</body></html>", "text/html"),
             FakeResponse::json(R"({"choices": [{"message": {"content": "{\"steps)")}) {
        // The last body breaks off inside its own JSON, so the reply as a whole does not parse. An
        // answer cut at the token limit is another matter and has its own sentence in the next
        // test.
        openAI.reply(response);
        EXPECT_EQ(failureOf(chat(PlannerSource::openAI, OpenAICompatibleFake::key)), unreadable) << response.body;
    }

    AnthropicFake anthropic;
    // Without pictures a tool call is not the answer.
    anthropic.reply(AnthropicFake::toolUse(json{{"shots", json::array()}}));
    // The fake's tool reply also carries this text, which is the answer when no pictures were
    // sent.
    EXPECT_EQ(awaitResult(chat(PlannerSource::api, AnthropicFake::key)), QStringLiteral("Here is the shot list."));
    // A call to a tool of another name does not count even with pictures, so the text is used
    // again.
    anthropic.reply(AnthropicFake::toolUse(json{{"hero", 1}}, "other_tool"));
    EXPECT_EQ(awaitResult(chat(PlannerSource::api, AnthropicFake::key, twoPictures)), QStringLiteral("Here is the shot list."));
}

TEST(ProviderChat, AnAnswerCutAtTheTokenLimitSaysTheModelStopped)
{
    const std::string stopped = "Could not read the generated plan. The model stopped before finishing its answer. "
                                "Choose another model or try again.";
    // No plan can be read from this text, but generate does not parse it: the last check gets the
    // same text back untouched when the model ended by itself.
    const std::string cut = R"({"steps": [{"action": "click", "target": "Pricing"}, {"act)";
    for (const auto& [flavour, source, tokenKey] : flavours) {
        SCOPED_TRACE(tokenKey);
        OpenAICompatibleFake fake(flavour);
        fake.reply(OpenAICompatibleFake::cutShort(cut));
        EXPECT_EQ(failureOf(chat(source, OpenAICompatibleFake::key)), stopped);
        // An empty answer would otherwise give the unreadable-plan sentence, so the stop at the
        // limit has to be seen first.
        fake.reply(OpenAICompatibleFake::cutShort(""));
        EXPECT_EQ(failureOf(chat(source, OpenAICompatibleFake::key, twoPictures)), stopped);
    }
    AnthropicFake anthropic;
    anthropic.reply(AnthropicFake::cutShort(cut));
    EXPECT_EQ(failureOf(chat(PlannerSource::api, AnthropicFake::key)), stopped);
    // One reply serves both calls: the fake keeps giving it until another is set.
    EXPECT_EQ(failureOf(chat(PlannerSource::api, AnthropicFake::key, twoPictures)), stopped);
    anthropic.reply(AnthropicFake::text(cut)); // an answer that ended by itself is the model's
    EXPECT_EQ(awaitResult(chat(PlannerSource::api, AnthropicFake::key)).toStdString(), cut);
}

TEST(ProviderChat, PassesServiceAndTransportFailuresOn)
{
    OpenAICompatibleFake openAI(Flavour::openAI);
    AnthropicFake anthropic;
    struct FailureCase {
        PlannerSource source;
        FakeResponse response;
        std::string sentence;
    };
    OpenAICompatibleFake openRouter(Flavour::openRouter);
    const std::string unavailable = ". The service is unavailable right now. Try again later.";
    // The error code the service names is read before the status.
    const std::vector<FailureCase> cases{
        {PlannerSource::openAI,
            OpenAICompatibleFake::error(401, "invalid_request_error", "Incorrect API key provided.", "invalid_api_key"),
            "Check the API key and its model permissions."},
        {PlannerSource::openAI,
            OpenAICompatibleFake::error(429, "requests", "Rate limit reached for gpt-5.4-mini.", "rate_limit_exceeded"),
            "The provider rate limit was reached. Try later."},
        {PlannerSource::openAI,
            OpenAICompatibleFake::error(429, "insufficient_quota",
                "You exceeded your current quota, please check your plan and billing details.", "insufficient_quota"),
            "HTTP 429. Check the model and your available credit."},
        {PlannerSource::openAI, OpenAICompatibleFake::error(500, "server_error", "The server had an error."),
            "HTTP 500" + unavailable},
        {PlannerSource::openAI,
            OpenAICompatibleFake::error(503, "server_error", "The engine is currently overloaded, please try again later"),
            "HTTP 503" + unavailable},
        {PlannerSource::openAI, FakeResponse::redirect("https://elsewhere.example.com/"),
            "HTTP 302. Check the model and your available credit."},
        {PlannerSource::api, AnthropicFake::error(403, "permission_error", "Your key may not use this model."),
            "Check the API key and its model permissions."},
        {PlannerSource::api, AnthropicFake::error(529, "overloaded_error", "Overloaded"), "HTTP 529" + unavailable},
        {PlannerSource::api, AnthropicFake::error(500, "api_error", "Internal server error"), "HTTP 500" + unavailable},
        {PlannerSource::api, AnthropicFake::error(429, "rate_limit_error", "Number of request tokens has exceeded your rate limit."),
            "The provider rate limit was reached. Try later."},
        {PlannerSource::openRouter,
            FakeResponse::json(R"({"error": {"code": 402, "message": "Insufficient credits. Add more using https://openrouter.ai/credits"}})", 402),
            "HTTP 402. Check the model and your available credit."},
        {PlannerSource::openRouter,
            FakeResponse::json(R"({"error": {"code": 503, "message": "No available model provider that meets your routing requirements"}})", 503),
            "HTTP 503" + unavailable},
    };
    for (const auto& [source, response, sentence] : cases) {
        if (source == PlannerSource::api)
            anthropic.reply(response);
        else
            (source == PlannerSource::openRouter ? openRouter : openAI).reply(response);
        const char* key = source == PlannerSource::api ? AnthropicFake::key : OpenAICompatibleFake::key;
        EXPECT_EQ(failureOf(chat(source, key)), sentence) << response.body;
    }

    // Gemini had no row in the table and needs its fake now. The other fakes still hold their last
    // reply, such as the 302 for OpenAI, yet the key sentence is expected: a fake turns down a
    // foreign key before giving the reply set on it.
    OpenAICompatibleFake gemini(Flavour::gemini);
    for (const PlannerSource source : {PlannerSource::openAI, PlannerSource::gemini, PlannerSource::openRouter, PlannerSource::api})
        EXPECT_EQ(failureOf(chat(source, "sk-wrong")), "Check the API key and its model permissions.") << int(source);
}

TEST(ProviderChat, AStalledBodyEndsWithTheIdleTimeOut)
{
    OpenAICompatibleFake fake(Flavour::openRouter);
    FakeResponse stalled = OpenAICompatibleFake::completion(std::string(4000, ' ') + "late");
    // The stall is ten times the 300 ms the request allows below, so the time-out comes well
    // before the rest of the body.
    stalled.stall = std::chrono::milliseconds(3000);
    fake.reply(stalled);
    // Built by hand to set a short time-out on the request itself; send then reports a
    // TransportError rather than one of the planner's sentences.
    HttpRequest request = providerRequest(PlannerSource::openRouter, QStringLiteral("/chat/completions"),
        QString::fromLatin1(OpenAICompatibleFake::key));
    request.method = "POST";
    request.body = R"({"model": "m", "max_tokens": 5, "messages": [{"role": "user", "content": "hi"}]})";
    request.timeout = std::chrono::milliseconds(300);
    try {
        awaitResult(VudovaHTTP::send(std::move(request), {}));
        ADD_FAILURE();
    } catch (const TransportError& error) {
        EXPECT_EQ(error.kind(), TransportError::Kind::timedOut);
    }
}

TEST(ProviderChat, RefusesBeforeSendingWithoutAKey)
{
    OpenAICompatibleFake fake(Flavour::openAI);
    // The last two configs do hold a key and are still refused: generate does not serve builtIn or
    // kestrava.
    for (const auto& config : {configOf(PlannerSource::openAI, ""), PlannerConfig{PlannerSource::openAI, {}, {}},
             configOf(PlannerSource::builtIn, "k"), configOf(PlannerSource::kestrava, "k")})
        EXPECT_EQ(failureOf(ScenarioPlanner::generate({}, {}, {}, 10, config, {})), "Add your API key in planner settings.");
    EXPECT_TRUE(fake.chatRequests().empty());
}

TEST(ProviderChat, AsksWithTheModeInstructions)
{
    OpenAICompatibleFake fake(Flavour::gemini);
    const auto config = configOf(PlannerSource::gemini, OpenAICompatibleFake::key, "gemini-3.8-flash");

    fake.reply(OpenAICompatibleFake::completion("planned"));
    EXPECT_EQ(awaitResult(ScenarioPlanner::ask(QStringLiteral("Show pricing"), QStringLiteral("Site x"),
                  QStringLiteral("plan"), config, {})),
        QStringLiteral("planned"));
    json body = fake.lastChatBody();
    EXPECT_EQ(body["max_tokens"], 5000);
    EXPECT_EQ(body["messages"][0]["content"], resourceText("Planner.txt"));
    // The user message is JSON written as a string, so it is taken out as text and parsed a second
    // time.
    EXPECT_EQ(json::parse(body["messages"][1]["content"].get<std::string>()),
        (json{{"scenario", "Show pricing"}, {"context", "Site x"}, {"mode", "plan"}, {"model", "gemini-3.8-flash"}}));

    // Video mode sends the context itself as the user message, without the envelope of four texts,
    // and accepts an empty scenario.
    EXPECT_NO_THROW(awaitResult(ScenarioPlanner::ask({}, QStringLiteral(R"({"page": {}})"), QStringLiteral("video"), config, {})));
    body = fake.lastChatBody();
    EXPECT_EQ(body["messages"][0]["content"], resourceText("Director.txt"));
    EXPECT_EQ(body["messages"][1]["content"], R"({"page": {}})");

    EXPECT_NO_THROW(awaitResult(ScenarioPlanner::ask(QString(2400, u'p'), {}, QStringLiteral("revise"), config, {})));
    // Counted after the last accepted call, whose 2400 characters just fit; the refusals below
    // must leave the number unchanged.
    const auto sent = fake.chatRequests().size();
    EXPECT_EQ(failureOf(ScenarioPlanner::ask(QString(2401, u'p'), {}, QStringLiteral("plan"), config, {})),
        "Shorten the prompt to 2,400 characters.");
    EXPECT_EQ(failureOf(ScenarioPlanner::ask({}, {}, QStringLiteral("plan"), configOf(PlannerSource::gemini, ""), {})),
        "Add your API key in planner settings.");
    // For this source ask wants a sign-in, while generate above wants an API key.
    EXPECT_EQ(failureOf(ScenarioPlanner::ask({}, {}, QStringLiteral("plan"), configOf(PlannerSource::kestrava, ""), {})),
        "Sign in to Kestrava to use a hosted model.");
    EXPECT_EQ(fake.chatRequests().size(), sent);
}

TEST(ProviderChat, EffectsComeFromOneAsk)
{
    AnthropicFake fake;
    // The JSON sits behind prose, and its second step has no effects; the result still holds one
    // entry per step, here two.
    fake.reply(AnthropicFake::text(R"(Here: {"steps": [{"effects": [{"kind": "arrow"}]}, {}]})"));
    const std::vector<DemoStep> steps(2);
    const auto effects = awaitResult(ScenarioPlanner::effects(
        QStringLiteral("Point at the button"), steps, configOf(PlannerSource::api, AnthropicFake::key), {}));
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].at(0).kind, StepEffect::Kind::arrow);
    // The payload is an envelope like the one of plan mode, with a context built from the steps.
    const json payload = json::parse(fake.lastMessageBody()["messages"][0]["content"].get<std::string>());
    EXPECT_EQ(payload["mode"], "effects");
    EXPECT_EQ(payload["context"], ScenarioPlanner::effectsContext(steps).toStdString());
}
