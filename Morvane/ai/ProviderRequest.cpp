/*
 * Turns a provider source into an authenticated request. The provider table feeds `providerBase`,
 * which settles the base address, and `providerRequest` adds path, time-out and key headers to it.
 * The request carries no body; a caller that posts must set the method and body itself.
 */
#include "ai/ProviderRequest.h"

#include "model/PlannerError.h"

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

struct Provider {
    const char* variable;
    const char* origin;
    const char* path;
};

std::optional<Provider> providerOf(PlannerSource source)
{
    switch (source) {
    case PlannerSource::builtIn:
    case PlannerSource::kestrava:
        // Having no provider is not an error here; `providerRequest` turns it into a missing key.
        return std::nullopt;
    case PlannerSource::openAI:
        return Provider{"KESTRAVA_OPENAI_URL", "https://api.openai.com", "/v1"};
    case PlannerSource::api:
        return Provider{"KESTRAVA_ANTHROPIC_URL", "https://api.anthropic.com", "/v1"};
    case PlannerSource::gemini:
        return Provider{"KESTRAVA_GEMINI_URL", "https://generativelanguage.googleapis.com", "/v1beta/openai"};
    case PlannerSource::openRouter:
        return Provider{"KESTRAVA_OPENROUTER_URL", "https://openrouter.ai", "/api/v1"};
    }
    return std::nullopt;
}

} // namespace

bool isOpenAICompatible(PlannerSource source)
{
    return source == PlannerSource::openAI || source == PlannerSource::gemini || source == PlannerSource::openRouter;
}

std::optional<QUrl> providerBase(PlannerSource source)
{
    const auto provider = providerOf(source);
    if (!provider)
        return std::nullopt;
    const QUrl real(QString::fromLatin1(provider->origin) + QString::fromLatin1(provider->path));
    QUrl base = VudovaHTTP::baseAddress(provider->variable, real);
    QString path = base.path();
    // Slashes at the end go, since request paths begin with one. A path of "/" becomes empty and
    // gets the provider's own, while "/proxy/v1/" becomes "/proxy/v1".
    while (path.endsWith(u'/'))
        path.chop(1);
    base.setPath(path.isEmpty() ? QString::fromLatin1(provider->path) : path);
    return base;
}

HttpRequest providerRequest(PlannerSource source, const QString& path, const QString& key)
{
    const auto base = providerBase(source);
    if (!base)
        throw PlannerError::missingKey();
    // Joined as text and parsed again so that a query in `path` stays a query: in
    // "/models?limit=1000" the "?" would be encoded as part of the path by `setPath`.
    const QUrl url(base->toString(QUrl::FullyEncoded) + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw PlannerError::missingKey();
    if (key.isEmpty())
        throw PlannerError::missingKey();

    HttpRequest request;
    request.url = url;
    request.timeout = path.startsWith(u"/models"_s) ? std::chrono::seconds(18) : std::chrono::seconds(90);
    request.setHeader("Content-Type", "application/json");
    if (source == PlannerSource::api) {
        request.setHeader("x-api-key", key.toUtf8());
        request.setHeader("anthropic-version", "2023-06-01");
    } else {
        request.setHeader("Authorization", "Bearer " + key.toUtf8());
    }
    return request;
}

} // namespace kestrava
