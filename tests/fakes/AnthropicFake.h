#pragma once

#include "fakes/FakeHttpServer.h"
#include "fakes/ScriptedReplies.h"
#include "fakes/WireText.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kestrava::test {

// A loopback stand-in for the Anthropic API ("/v1/messages", "/v1/models"). It points
// KESTRAVA_ANTHROPIC_URL at its origin for its lifetime.
//
// Each request is checked as the service does: "x-api-key" (and no "Authorization"),
// "anthropic-version", a JSON body with "model", a positive integer "max_tokens", "messages"
// of user and assistant turns only (the system text goes in the top-level "system"), image
// blocks with Base64 JPEG sources, tools with an object "input_schema" and a "tool_choice"
// naming one of them. A refused request gets {"type": "error", "error": {"type", "message"}}.
//
// Answers are scripted as with OpenAICompatibleFake: queued, the last one repeating.
class AnthropicFake {
public:
    static constexpr const char* key = "sk-ant-fake-0123456789";

    AnthropicFake();
    ~AnthropicFake();
    AnthropicFake(const AnthropicFake&) = delete;
    AnthropicFake& operator=(const AnthropicFake&) = delete;

    FakeHttpServer& server() { return server_; }

    void reply(FakeResponse response);

    // A message whose content is one text block.
    static FakeResponse text(const std::string& text);
    // A message whose text the token limit cut: "stop_reason": "max_tokens".
    static FakeResponse cutShort(const std::string& text);
    // A message with a short text block, then a tool_use block calling `name` with `input`.
    static FakeResponse toolUse(const nlohmann::json& input, const std::string& name = "direct_scenes");
    // An error in the service's shape ("overloaded_error" comes with 529).
    static FakeResponse error(int status, const std::string& type, const std::string& message);

    // The model list's "data" entries ({"type": "model", "id", "display_name", ...}).
    void setModels(nlohmann::json data);

    std::vector<RecordedRequest> messageRequests() const;
    std::vector<RecordedRequest> modelRequests() const;
    nlohmann::json lastMessageBody() const;

private:
    std::optional<FakeResponse> refuseHeaders(const RecordedRequest& request) const;

    FakeHttpServer server_;
    std::optional<ScopedEnvironment> address_;
    ScriptedReplies replies_;
};

} // namespace kestrava::test
