#pragma once

#include "model/PlannerSource.h"
#include "model/VudovaHTTP.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace kestrava {

// True for OpenAI, Gemini and OpenRouter, which speak the chat-completions interface.
bool isOpenAICompatible(PlannerSource source);

// The provider's API base address ("https://api.openai.com/v1", ...); none for the on-device
// and hosted sources. KESTRAVA_OPENAI_URL, KESTRAVA_ANTHROPIC_URL, KESTRAVA_GEMINI_URL and
// KESTRAVA_OPENROUTER_URL replace it (https, or http on this computer only): an address with a
// path is the whole base, one without a path keeps the provider's own path ("/v1", ...).
std::optional<QUrl> providerBase(PlannerSource source);

// An authenticated request to `path` (below the base, starting with "/", optionally with a
// query): JSON content type, the key as bearer ("x-api-key" and "anthropic-version" for
// Anthropic), an idle time-out of 18 s for "/models..." and 90 s otherwise, method GET.
// Throws PlannerError::missingKey for a source without a provider, an invalid address or an
// empty key.
HttpRequest providerRequest(PlannerSource source, const QString& path, const QString& key);

} // namespace kestrava
