#pragma once

#include "ai/PlannerConfig.h"
#include "base/Json.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kestrava {

// The body of one provider chat call: chat completions for the OpenAI-compatible sources,
// messages for Anthropic. With pictures (JPEG bytes, sent as Base64) the shot schema asks for
// the shot list: "response_format" (and for OpenRouter "provider") or the "direct_scenes" tool.
Json chatBody(const PlannerConfig& config, const QString& system, const QString& text,
    const std::vector<QByteArray>& images, int maxTokens, const Json& shotSchema);

// The answer text of a chat reply: the "direct_scenes" tool input (Anthropic with pictures),
// the first "text" block of a top-level "content" array, or choices[0].message.content; none
// when the value found is not a string or nothing is found.
std::optional<QString> chatAnswer(const Json& reply, bool readsTool);

// True when the reply says the answer ended at the token limit, unfinished: "finish_reason"
// "length" in the first choice (chat completions) or "stop_reason" "max_tokens" (messages).
bool cutAtTokenLimit(const Json& reply);

} // namespace kestrava
