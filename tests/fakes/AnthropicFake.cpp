#include "fakes/AnthropicFake.h"

namespace kestrava::test {

namespace {

using nlohmann::json;

FakeResponse invalid(const std::string& message)
{
    return AnthropicFake::error(400, "invalid_request_error", message);
}

std::optional<FakeResponse> refuseBlock(const json& block, std::size_t message)
{
    const std::string where = "messages." + std::to_string(message) + ".content";
    if (!block.is_object() || !block.value("type", json()).is_string())
        return invalid(where + ": each block needs a type");
    const std::string type = block["type"];
    if (type == "text")
        return block.value("text", json()).is_string() ? std::nullopt : std::optional(invalid(where + ".text: Field required"));
    if (type != "image")
        return invalid(where + ": Input tag '" + type + "' found using 'type' does not match any of the expected tags");
    const json source = block.value("source", json());
    if (!source.is_object() || source.value("type", json()) != "base64")
        return invalid(where + ".source: Field required");
    const json media = source.value("media_type", json());
    if (media != "image/jpeg" && media != "image/png" && media != "image/gif" && media != "image/webp")
        return invalid(where + ".source.media_type: Input should be 'image/jpeg', 'image/png', 'image/gif' or 'image/webp'");
    const json data = source.value("data", json());
    if (!data.is_string() || !fromBase64(data.get<std::string>()))
        return invalid(where + ".source.base64.data: The image data is not valid base64");
    return std::nullopt;
}

std::optional<FakeResponse> refuseBody(const json& body)
{
    if (!body.value("model", json()).is_string())
        return invalid("model: Field required");
    const json limit = body.value("max_tokens", json());
    if (!limit.is_number_integer() || limit.get<long long>() < 1)
        return invalid("max_tokens: Field required");
    for (const char* unknown : {"max_completion_tokens", "response_format", "provider"})
        if (body.contains(unknown))
            return invalid(std::string(unknown) + ": Extra inputs are not permitted");
    if (body.contains("system") && !body["system"].is_string() && !body["system"].is_array())
        return invalid("system: Input should be a valid string");
    const json messages = body.value("messages", json());
    if (!messages.is_array() || messages.empty())
        return invalid("messages: Field required");
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const json& message = messages[i];
        if (!message.is_object())
            return invalid("messages." + std::to_string(i) + ": Input should be a valid dictionary");
        const json role = message.value("role", json());
        if (role == "system")
            return invalid("messages: Unexpected role \"system\". The Messages API accepts a top-level `system` "
                           "parameter, not \"system\" as an input message role.");
        if (role != "user" && role != "assistant")
            return invalid("messages." + std::to_string(i) + ".role: Input should be 'user' or 'assistant'");
        const json content = message.value("content", json());
        if (content.is_string())
            continue;
        if (!content.is_array() || content.empty())
            return invalid("messages." + std::to_string(i) + ".content: Field required");
        for (const auto& block : content)
            if (auto refused = refuseBlock(block, i))
                return refused;
    }
    std::vector<std::string> tools;
    if (body.contains("tools")) {
        if (!body["tools"].is_array())
            return invalid("tools: Input should be a valid list");
        for (std::size_t i = 0; i < body["tools"].size(); ++i) {
            const json& tool = body["tools"][i];
            const json schema = tool.value("input_schema", json());
            if (!tool.value("name", json()).is_string() || !schema.is_object())
                return invalid("tools." + std::to_string(i) + ".input_schema: Field required");
            if (schema.value("type", json()) != "object")
                return invalid("tools." + std::to_string(i) + ".custom.input_schema.type: Input should be 'object'");
            tools.push_back(tool["name"]);
        }
    }
    if (body.contains("tool_choice")) {
        const json choice = body["tool_choice"];
        const json type = choice.value("type", json());
        if (type == "tool") {
            const json name = choice.value("name", json());
            if (!name.is_string() || std::find(tools.begin(), tools.end(), name.get<std::string>()) == tools.end())
                return invalid("tool_choice.name: Tool '" + name.dump() + "' not found in tools");
        } else if (type != "auto" && type != "any" && type != "none") {
            return invalid("tool_choice: Input tag does not match any of the expected tags");
        }
    }
    return std::nullopt;
}

json message(json content, const std::string& stopReason)
{
    return {{"id", "msg_fake0001"}, {"type", "message"}, {"role", "assistant"}, {"model", "claude-fake"},
        {"content", std::move(content)}, {"stop_reason", stopReason}, {"stop_sequence", nullptr},
        {"usage", {{"input_tokens", 12}, {"output_tokens", 8}}}};
}

} // namespace

AnthropicFake::AnthropicFake()
    : replies_(text("{}"))
{
    address_.emplace("KESTRAVA_ANTHROPIC_URL", server_.baseUrl());
    server_.on("POST", "/v1/messages", [this](const RecordedRequest& request) {
        if (auto refused = refuseHeaders(request))
            return *refused;
        if (request.header("content-type").rfind("application/json", 0) != 0)
            return invalid("Content-Type must be application/json");
        const json body = json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return invalid("There was an issue with your request. Please check your JSON body.");
        if (auto refused = refuseBody(body))
            return *refused;
        return replies_.next();
    });
    setModels(json::array());
}

AnthropicFake::~AnthropicFake()
{
    server_.stop();
}

void AnthropicFake::reply(FakeResponse response)
{
    replies_.push(std::move(response));
}

FakeResponse AnthropicFake::text(const std::string& text)
{
    return FakeResponse::json(message(json::array({{{"type", "text"}, {"text", text}}}), "end_turn").dump());
}

FakeResponse AnthropicFake::cutShort(const std::string& text)
{
    return FakeResponse::json(message(json::array({{{"type", "text"}, {"text", text}}}), "max_tokens").dump());
}

FakeResponse AnthropicFake::toolUse(const json& input, const std::string& name)
{
    const json content = json::array({{{"type", "text"}, {"text", "Here is the shot list."}},
        {{"type", "tool_use"}, {"id", "toolu_fake0001"}, {"name", name}, {"input", input}}});
    return FakeResponse::json(message(content, "tool_use").dump());
}

FakeResponse AnthropicFake::error(int status, const std::string& type, const std::string& message)
{
    return FakeResponse::json(
        json{{"type", "error"}, {"error", {{"type", type}, {"message", message}}}, {"request_id", "req_fake0001"}}
            .dump(),
        status);
}

void AnthropicFake::setModels(json data)
{
    server_.on("GET", "/v1/models", [this, data = std::move(data)](const RecordedRequest& request) {
        if (auto refused = refuseHeaders(request))
            return *refused;
        if (const auto limit = request.query.find("limit"); limit != request.query.end()) {
            const int value = std::atoi(limit->second.c_str());
            if (value < 1 || value > 1000)
                return invalid("limit: Input should be less than or equal to 1000");
        }
        const json first = data.empty() ? json(nullptr) : data.front().value("id", json());
        const json last = data.empty() ? json(nullptr) : data.back().value("id", json());
        return FakeResponse::json(
            json{{"data", data}, {"has_more", false}, {"first_id", first}, {"last_id", last}}.dump());
    });
}

std::vector<RecordedRequest> AnthropicFake::messageRequests() const
{
    return server_.requests("POST", "/v1/messages");
}

std::vector<RecordedRequest> AnthropicFake::modelRequests() const
{
    return server_.requests("GET", "/v1/models");
}

json AnthropicFake::lastMessageBody() const
{
    const auto requests = messageRequests();
    return requests.empty() ? json() : json::parse(requests.back().body, nullptr, false);
}

std::optional<FakeResponse> AnthropicFake::refuseHeaders(const RecordedRequest& request) const
{
    if (request.hasHeader("authorization"))
        return error(401, "authentication_error", "invalid x-api-key");
    if (!request.hasHeader("x-api-key"))
        return error(401, "authentication_error", "x-api-key header is required");
    if (request.header("x-api-key") != key)
        return error(401, "authentication_error", "invalid x-api-key");
    if (request.header("anthropic-version").empty())
        return invalid("anthropic-version: header is required");
    if (request.header("anthropic-version") != "2023-06-01")
        return invalid("anthropic-version: Unknown version");
    return std::nullopt;
}

} // namespace kestrava::test
