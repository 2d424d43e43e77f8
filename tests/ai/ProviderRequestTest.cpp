/*
 * Pins how providerRequest turns a source, a path and a key into an HTTP request, and when it
 * throws instead. The tests look at address, timeout and authentication headers without sending
 * anything. providerBase is tested separately, with environment variables that replace a
 * provider's default address or are ignored.
 */
#include "ai/ProviderRequest.h"

#include "fakes/WireText.h"
#include "model/PlannerError.h"

#include <gtest/gtest.h>

using namespace kestrava;
using test::ScopedEnvironment;

namespace {

struct RequestCase {
    PlannerSource source;
    const char* path;
    const char* url;
    std::chrono::seconds timeout;
};

// True only if the call throws missingKey with exactly this sentence. Returning normally or
// throwing another PlannerError gives false; other exception types escape and fail the test.
bool refusesWithMissingKey(PlannerSource source, const QString& path, const QString& key)
{
    try {
        providerRequest(source, path, key);
    } catch (const PlannerError& error) {
        return error.kind() == PlannerError::Case::missingKey
            && error.sentence() == QStringLiteral("Add your API key in planner settings.");
    }
    return false;
}

} // namespace

TEST(ProviderRequest, AddressesTheProviderWithItsTimeOut)
{
    // Requests that generate text get 90 seconds and model lists 18. The query does not change
    // that: "/models?limit=1000" is still a model list.
    const std::vector<RequestCase> cases{
        {PlannerSource::openAI, "/chat/completions", "https://api.openai.com/v1/chat/completions",
            std::chrono::seconds(90)},
        {PlannerSource::openAI, "/models", "https://api.openai.com/v1/models", std::chrono::seconds(18)},
        {PlannerSource::api, "/messages", "https://api.anthropic.com/v1/messages", std::chrono::seconds(90)},
        {PlannerSource::api, "/models?limit=1000", "https://api.anthropic.com/v1/models?limit=1000",
            std::chrono::seconds(18)},
        {PlannerSource::gemini, "/chat/completions",
            "https://generativelanguage.googleapis.com/v1beta/openai/chat/completions", std::chrono::seconds(90)},
        {PlannerSource::openRouter, "/models", "https://openrouter.ai/api/v1/models", std::chrono::seconds(18)},
    };
    for (const auto& testCase : cases) {
        const HttpRequest request = providerRequest(testCase.source, QString::fromUtf8(testCase.path), QStringLiteral("k-1"));
        // Comparing the encoded form shows that the "?" stays a query separator; escaped into the
        // path it would appear as %3F.
        EXPECT_EQ(request.url.toString(QUrl::FullyEncoded).toStdString(), testCase.url);
        EXPECT_EQ(request.timeout, testCase.timeout) << testCase.url;
        // The method is GET even for chat paths, so whoever posts has to set the method and body.
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
    }
}

TEST(ProviderRequest, AuthenticatesAsTheProviderExpects)
{
    const HttpRequest anthropic = providerRequest(PlannerSource::api, QStringLiteral("/messages"), QStringLiteral("sk-ant"));
    EXPECT_EQ(anthropic.header("x-api-key"), "sk-ant");
    EXPECT_EQ(anthropic.header("anthropic-version"), "2023-06-01");
    // Headers of the other scheme must be absent too, so a key is sent in one place only.
    EXPECT_FALSE(anthropic.hasHeader("Authorization"));

    for (const auto source : {PlannerSource::openAI, PlannerSource::gemini, PlannerSource::openRouter}) {
        const HttpRequest request = providerRequest(source, QStringLiteral("/models"), QStringLiteral("sk-or"));
        EXPECT_EQ(request.header("Authorization"), "Bearer sk-or");
        EXPECT_FALSE(request.hasHeader("x-api-key"));
        EXPECT_FALSE(request.hasHeader("anthropic-version"));
    }
}

TEST(ProviderRequest, NeverBuildsARequestWithoutAKey)
{
    // These two sources are refused even with a key; providerBase has no address for either.
    EXPECT_TRUE(refusesWithMissingKey(PlannerSource::builtIn, QStringLiteral("/models"), QStringLiteral("k")));
    EXPECT_TRUE(refusesWithMissingKey(PlannerSource::kestrava, QStringLiteral("/models"), QStringLiteral("k")));
    EXPECT_TRUE(refusesWithMissingKey(PlannerSource::openAI, QStringLiteral("/models"), QString()));
    EXPECT_TRUE(refusesWithMissingKey(PlannerSource::api, QStringLiteral("/messages"), QString()));
    // A space in the path ends in the same missingKey error, although a key is given.
    EXPECT_TRUE(refusesWithMissingKey(PlannerSource::gemini, QStringLiteral("/models x"), QStringLiteral("k")));
}

TEST(ProviderRequest, BaseAddressesComeOnlyFromTheEnvironment)
{
    {
        // An address without a path gets the provider's version path added, here "/v1".
        const ScopedEnvironment origin("KESTRAVA_OPENAI_URL", "http://127.0.0.1:4010");
        EXPECT_EQ(providerBase(PlannerSource::openAI), QUrl(QStringLiteral("http://127.0.0.1:4010/v1")));
    }
    {
        // An address with a path of its own is used as it stands, less the trailing slash, so
        // "/models" can follow without a double slash.
        const ScopedEnvironment whole("KESTRAVA_GEMINI_URL", "http://localhost:4011/compat/");
        EXPECT_EQ(providerBase(PlannerSource::gemini), QUrl(QStringLiteral("http://localhost:4011/compat")));
    }
    {
        // This plain http address on a remote host is ignored and the default stays in force,
        // while the two local ones above are taken.
        const ScopedEnvironment remote("KESTRAVA_OPENROUTER_URL", "http://example.com:80");
        EXPECT_EQ(providerBase(PlannerSource::openRouter), QUrl(QStringLiteral("https://openrouter.ai/api/v1")));
    }
    EXPECT_EQ(providerBase(PlannerSource::api), QUrl(QStringLiteral("https://api.anthropic.com/v1")));
    EXPECT_FALSE(providerBase(PlannerSource::builtIn));
    EXPECT_FALSE(providerBase(PlannerSource::kestrava));
}
