#pragma once

#include "fakes/FakeHttpServer.h"
#include "fakes/ScriptedReplies.h"
#include "fakes/WireText.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kestrava::test {

// A loopback stand-in for an OpenAI-compatible chat-completions service, in the flavour of
// OpenAI ("/v1"), Gemini's compatibility interface ("/v1beta/openai") or OpenRouter
// ("/api/v1"). It points the flavour's KESTRAVA_*_URL variable at its origin for its lifetime.
//
// Each chat request is checked as the service does before it is answered: POST, JSON content
// type, "Authorization: Bearer <key>", a "model", a "messages" list of role/content messages,
// exactly one token limit ("max_completion_tokens" for OpenAI, which refuses "max_tokens"),
// picture parts as JPEG data addresses in Base64, a "response_format" schema that passes the
// strict rules when "strict" is true, and "provider" only on OpenRouter. A refused request gets
// the flavour's error shape: OpenAI's {"error": {"message", "type", "param", "code"}}, Gemini's
// [{"error": {"code", "message", "status"}}] (a wrong key is a 400 there, with "details" naming
// the reason "API_KEY_INVALID"), OpenRouter's {"error": {"code", "message"}}.
//
// Answers are scripted: `reply` queues one; with the queue empty the last one repeats (at
// first a plain "{}" completion). Recorded requests are read with `chatRequests`.
class OpenAICompatibleFake {
public:
    enum class Flavour { openAI, gemini, openRouter };

    static constexpr const char* key = "sk-fake-provider-0123456789";

    explicit OpenAICompatibleFake(Flavour flavour);
    ~OpenAICompatibleFake();
    OpenAICompatibleFake(const OpenAICompatibleFake&) = delete;
    OpenAICompatibleFake& operator=(const OpenAICompatibleFake&) = delete;

    FakeHttpServer& server() { return server_; }
    // The base path of the flavour ("/v1", "/v1beta/openai", "/api/v1").
    const std::string& basePath() const { return basePath_; }

    // Queues the answer to the next chat request that passes the checks.
    void reply(FakeResponse response);

    // A chat.completion whose first choice's message holds `content`.
    static FakeResponse completion(const std::string& content);
    // A completion whose answer the token limit cut: "finish_reason": "length".
    static FakeResponse cutShort(const std::string& content);
    // A completion whose message has "content": null and the `refusal` text.
    static FakeResponse refusal(const std::string& refusal);
    // An error in OpenAI's shape.
    static FakeResponse error(int status, const std::string& type, const std::string& message,
        const std::optional<std::string>& code = std::nullopt);

    // The model list's "data" entries; answered as {"object": "list", "data": [...]}.
    void setModels(nlohmann::json data);

    std::vector<RecordedRequest> chatRequests() const;
    std::vector<RecordedRequest> modelRequests() const;
    // The parsed body of the last chat request.
    nlohmann::json lastChatBody() const;

private:
    std::optional<FakeResponse> refuseKey(const RecordedRequest& request) const;
    FakeResponse refusal(int status, const std::string& message, const std::optional<std::string>& code) const;

    Flavour flavour_;
    std::string basePath_;
    FakeHttpServer server_;
    std::optional<ScopedEnvironment> address_;
    ScriptedReplies replies_;
};

} // namespace kestrava::test
