/*
 * Serves a chat completions route and a models route in one of three flavours, which differ in
 * base path, accepted parameters and error shape. A chat request is checked for its key, content
 * type, JSON syntax and then its members; the first failure is written in the flavour's error
 * shape, and an accepted request takes the next answer from replies_. The free functions decide
 * what is wrong and return a Problem, while the class decides how it looks on the wire. Tests
 * script answers through reply() and setModels(), and read back what was sent from the server's
 * recorded requests.
 */
#include "fakes/OpenAICompatibleFake.h"

#include "fakes/StrictSchema.h"

namespace kestrava::test {

namespace {

using nlohmann::json;

const std::string jpegAddress = "data:image/jpeg;base64,";

// Why a request is refused, before it is written in the flavour's error shape.
struct Problem {
    std::string message;
    // Reaches the client only in the OpenAI flavour; the other two error shapes leave it out.
    std::optional<std::string> code;
};

Problem invalid(const std::string& message, const std::optional<std::string>& code = std::nullopt)
{
    return {message, code};
}

// Gives the first problem of one content part, or nullopt when it is acceptable. Only text and
// base64 JPEG images pass, so a PNG data URL or an https image address is refused.
std::optional<Problem> refusePart(const json& part)
{
    if (!part.is_object() || !part.contains("type") || !part["type"].is_string())
        return invalid("Each content part needs a type.");
    if (part["type"] == "text") {
        if (!part.contains("text") || !part["text"].is_string())
            return invalid("A text part needs a text.");
        return std::nullopt;
    }
    if (part["type"] != "image_url" || !part.contains("image_url") || !part["image_url"].is_object())
        return invalid("Unsupported content part type.");
    const json url = part["image_url"].value("url", json());
    // The order of these tests matters: get<std::string>() throws on a value that is not a string,
    // and the prefix must match before it is cut off for decoding.
    if (!url.is_string() || url.get<std::string>().rfind(jpegAddress, 0) != 0
        || !fromBase64(url.get<std::string>().substr(jpegAddress.size())))
        return invalid("Invalid image URL: expected a base64 data URL.", "invalid_image_url");
    return std::nullopt;
}

std::optional<Problem> refuseMessages(const json& body)
{
    const json messages = body.value("messages", json());
    // A missing member reads as null, so it fails the same test as a wrong type.
    if (!messages.is_array() || messages.empty())
        return invalid("Missing required parameter: 'messages'.", "missing_required_parameter");
    for (const auto& message : messages) {
        if (!message.is_object() || !message.contains("role") || !message.contains("content"))
            return invalid("Each message needs a role and content.");
        const json& role = message["role"];
        if (role != "system" && role != "user" && role != "assistant" && role != "developer")
            return invalid("Invalid value for 'messages.role'.");
        // Plain string content is accepted as it is, even when empty; an array must hold at least
        // one part, and each part is checked.
        const json& content = message["content"];
        if (content.is_string())
            continue;
        if (!content.is_array() || content.empty())
            return invalid("Invalid type for 'messages.content': expected a string or an array.");
        for (const auto& part : content)
            if (auto refused = refusePart(part))
                return refused;
    }
    return std::nullopt;
}

// Checks the members in a fixed order and returns the first problem, so a body with several
// mistakes reports just one. The key and the JSON syntax have been checked before this.
std::optional<Problem> refuseChat(OpenAICompatibleFake::Flavour flavour, const json& body)
{
    if (!body.contains("model") || !body["model"].is_string() || body["model"].get<std::string>().empty())
        return invalid("you must provide a model parameter");
    const bool completionTokens = body.contains("max_completion_tokens");
    const bool tokens = body.contains("max_tokens");
    // Exactly one of the two limits must be present. The OpenAI flavour takes only
    // max_completion_tokens, and the others take either name.
    if (completionTokens && tokens)
        return invalid("max_tokens and max_completion_tokens cannot both be set.");
    if (flavour == OpenAICompatibleFake::Flavour::openAI && tokens)
        return invalid("Unsupported parameter: 'max_tokens' is not supported with this model. Use "
                       "'max_completion_tokens' instead.",
            "unsupported_parameter");
    if (!completionTokens && !tokens)
        return invalid("A token limit is required.");
    // One of the two names is known to be present here, which the const operator[] needs, as it
    // must not be used with a missing key.
    const json& limit = body[completionTokens ? "max_completion_tokens" : "max_tokens"];
    // The limit must be a JSON integer: 1 passes, while 0, 1.0 and "1" are refused.
    if (!limit.is_number_integer() || limit.get<long long>() < 1)
        return invalid("Invalid 'max_tokens': expected a positive integer.");
    if (body.contains("provider") && flavour != OpenAICompatibleFake::Flavour::openRouter)
        return invalid("Unrecognized request argument supplied: provider");
    // These are refused at the top level in every flavour. System text has to travel as a message
    // with the role "system" or "developer", and a schema inside response_format.
    for (const char* unknown : {"system", "input_schema"})
        if (body.contains(unknown))
            return invalid(std::string("Unrecognized request argument supplied: ") + unknown);
    if (auto refused = refuseMessages(body))
        return refused;
    // The member is optional, but when present it must be a named json_schema.
    if (const auto format = body.find("response_format"); format != body.end()) {
        if (!format->is_object() || format->value("type", json()) != "json_schema")
            return invalid("Invalid value for 'response_format.type'.");
        const json schema = format->value("json_schema", json());
        if (!schema.is_object() || !schema.value("name", json()).is_string() || !schema.contains("schema"))
            return invalid("Missing required parameter: 'response_format.json_schema.name'.");
        // Only a schema marked strict is examined further. Of the problems found, the first one
        // goes into the message.
        if (schema.value("strict", false) == true) {
            const auto problems = strictSchemaProblems(schema["schema"]);
            if (!problems.empty())
                return invalid("Invalid schema for response_format '" + schema["name"].get<std::string>()
                        + "': In context=(), " + problems.front() + ".",
                    "invalid_json_schema");
        }
    }
    return std::nullopt;
}

} // namespace

OpenAICompatibleFake::OpenAICompatibleFake(Flavour flavour)
    : flavour_(flavour)
    , basePath_(flavour == Flavour::openAI ? "/v1" : flavour == Flavour::gemini ? "/v1beta/openai" : "/api/v1")
    , replies_(completion("{}"))
{
    const char* variable = flavour == Flavour::openAI ? "KESTRAVA_OPENAI_URL"
        : flavour == Flavour::gemini                  ? "KESTRAVA_GEMINI_URL"
                                                      : "KESTRAVA_OPENROUTER_URL";
    // Holds the origin without basePath_, so a client has to add "/v1", "/v1beta/openai" or
    // "/api/v1" itself to reach the routes.
    address_.emplace(variable, server_.baseUrl());
    server_.on("POST", basePath_ + "/chat/completions", [this](const RecordedRequest& request) {
        // The key is checked before the body, so a request with a wrong key and a broken body
        // reports the key.
        if (auto refused = refuseKey(request))
            return *refused;
        if (request.header("content-type").rfind("application/json", 0) != 0)
            return refusal(400, "Expected a JSON body (Content-Type: application/json).", std::nullopt);
        const json body = json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return refusal(400, "We could not parse the JSON body of your request.", std::nullopt);
        if (auto problem = refuseChat(flavour_, body))
            return refusal(400, problem->message, problem->code);
        // Reached only by accepted requests, so a refused one does not use up a scripted reply.
        return replies_.next();
    });
    // Registers the models route from the start, so asking for the list without any scripting
    // gives an empty one and not a 404.
    setModels(json::array());
}

OpenAICompatibleFake::~OpenAICompatibleFake()
{
    // The handlers reach flavour_ and replies_ through `this`, so the server's thread must end
    // before the members are destroyed.
    server_.stop();
}

// The response is not checked against the flavour, so a test can script error statuses, delays or
// malformed bodies here.
void OpenAICompatibleFake::reply(FakeResponse response)
{
    replies_.push(std::move(response));
}

// Builds a complete, successful answer around the given text. The id, time and token counts are
// fixed, with 12 + 8 = 20 tokens in total, so tests can compare against them.
FakeResponse OpenAICompatibleFake::completion(const std::string& content)
{
    const json reply{{"id", "chatcmpl-fake0001"}, {"object", "chat.completion"}, {"created", 1767139200},
        {"model", "fake-model"},
        {"choices",
            json::array({{{"index", 0},
                {"message", {{"role", "assistant"}, {"content", content}, {"refusal", nullptr}}},
                {"logprobs", nullptr}, {"finish_reason", "stop"}}})},
        {"usage", {{"prompt_tokens", 12}, {"completion_tokens", 8}, {"total_tokens", 20}}}};
    return FakeResponse::json(reply.dump());
}

FakeResponse OpenAICompatibleFake::cutShort(const std::string& content)
{
    // Starts from completion() so that the two answers differ only in finish_reason: "length"
    // marks text that ended at the token limit, while the status stays 200.
    json reply = json::parse(completion(content).body);
    reply["choices"][0]["finish_reason"] = "length";
    return FakeResponse::json(reply.dump());
}

// The model declining to answer, which is still a 200 completion: content becomes null and the
// text moves to "refusal". The overload that takes a status builds HTTP errors instead.
FakeResponse OpenAICompatibleFake::refusal(const std::string& refusal)
{
    json reply = json::parse(completion("").body);
    reply["choices"][0]["message"]["content"] = nullptr;
    reply["choices"][0]["message"]["refusal"] = refusal;
    return FakeResponse::json(reply.dump());
}

FakeResponse OpenAICompatibleFake::error(
    int status, const std::string& type, const std::string& message, const std::optional<std::string>& code)
{
    // "param" and a missing code are written as null, so the members are present in every error.
    const json body{{"error",
        {{"message", message}, {"type", type}, {"param", nullptr}, {"code", code ? json(*code) : json(nullptr)}}}};
    return FakeResponse::json(body.dump(), status);
}

void OpenAICompatibleFake::setModels(json data)
{
    // Registering the same method and path again replaces the earlier route, so the list can be
    // changed while the server runs. The key is checked on each request here too.
    server_.on("GET", basePath_ + "/models", [this, data = std::move(data)](const RecordedRequest& request) {
        if (auto refused = refuseKey(request))
            return *refused;
        return FakeResponse::json(json{{"object", "list"}, {"data", data}}.dump());
    });
}

std::vector<RecordedRequest> OpenAICompatibleFake::chatRequests() const
{
    // Includes requests that were refused, as the server records them before the handler runs.
    return server_.requests("POST", basePath_ + "/chat/completions");
}

std::vector<RecordedRequest> OpenAICompatibleFake::modelRequests() const
{
    return server_.requests("GET", basePath_ + "/models");
}

json OpenAICompatibleFake::lastChatBody() const
{
    const auto requests = chatRequests();
    // Null when no chat request came, and a discarded value when the last body was not valid JSON;
    // neither case throws.
    return requests.empty() ? json() : json::parse(requests.back().body, nullptr, false);
}

std::optional<FakeResponse> OpenAICompatibleFake::refuseKey(const RecordedRequest& request) const
{
    const std::string authorization = request.header("authorization");
    // The whole header value must match, including the case and the single space of "Bearer ".
    if (authorization == std::string("Bearer ") + key)
        return std::nullopt;
    switch (flavour_) {
    case Flavour::gemini: {
        // Gemini answers a wrong or missing key as an invalid argument whose details name the reason.
        const std::string message = "API key not valid. Please pass a valid API key.";
        const json details = json::array({{{"@type", "type.googleapis.com/google.rpc.ErrorInfo"},
                                              {"reason", "API_KEY_INVALID"}, {"domain", "googleapis.com"},
                                              {"metadata", {{"service", "generativelanguage.googleapis.com"}}}},
            {{"@type", "type.googleapis.com/google.rpc.LocalizedMessage"}, {"locale", "en-US"}, {"message", message}}});
        // The error object is wrapped in an array of one element, and the status is 400 where the
        // other flavours answer 401.
        return FakeResponse::json(json::array({{{"error", {{"code", 400}, {"message", message},
                                                              {"status", "INVALID_ARGUMENT"}, {"details", details}}}}})
                                      .dump(),
            400);
    }
    case Flavour::openRouter:
        // A missing header and an empty one both read as "" and get the first message; a wrong key
        // gets the second.
        return refusal(401, authorization.empty() ? "No auth credentials found" : "User not found.", std::nullopt);
    case Flavour::openAI:
        break;
    }
    if (authorization.empty())
        return refusal(401,
            "You didn't provide an API key. You need to provide your API key in an Authorization header using "
            "Bearer auth (i.e. Authorization: Bearer YOUR_KEY).",
            std::nullopt);
    return refusal(401, "Incorrect API key provided.", "invalid_api_key");
}

// Writes one refusal in the flavour's shape: Gemini as an array holding an error with a status
// name, OpenRouter as an object with a numeric code, and OpenAI through error() with a type and a
// textual code.
FakeResponse OpenAICompatibleFake::refusal(
    int status, const std::string& message, const std::optional<std::string>& code) const
{
    switch (flavour_) {
    case Flavour::gemini: {
        // For example, 429 gives "RESOURCE_EXHAUSTED", while a status other than 400 or 429
        // becomes "INTERNAL".
        const char* state = status == 400 ? "INVALID_ARGUMENT" : status == 429 ? "RESOURCE_EXHAUSTED" : "INTERNAL";
        return FakeResponse::json(
            json::array({{{"error", {{"code", status}, {"message", message}, {"status", state}}}}}).dump(), status);
    }
    case Flavour::openRouter:
        return FakeResponse::json(json{{"error", {{"code", status}, {"message", message}}}}.dump(), status);
    case Flavour::openAI:
        break;
    }
    return error(status, "invalid_request_error", message, code);
}


} // namespace kestrava::test
