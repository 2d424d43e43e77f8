/*
 * Exercises the calls to the hosted service against a local fake: which path each one posts to,
 * the body and the credential it carries, and how a refusal becomes the sentence shown to the
 * user. Tests go through HostedService directly or through ScenarioPlanner::ask, then read the
 * requests the fake recorded. A fake must be alive while the calls run; the last test lets its
 * fake go first to see what a lost connection looks like.
 */
#include "ai/HostedService.h"
#include "ai/ScenarioPlanner.h"

#include "ai/AITesting.h"
#include "fakes/HostedServiceFake.h"
#include "model/PlannerError.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using nlohmann::json;

namespace {

// The token the fake accepts from the start, unlike issuedToken, which is handed out by the
// exchange.
const QString session = QString::fromLatin1(HostedServiceFake::token);

// Bodies are compared as parsed JSON, so the order of keys and the spacing do not matter.
json bodyOf(const RecordedRequest& request)
{
    return json::parse(request.body);
}

} // namespace

TEST(HostedService, CallsEachPathWithItsBodyAndToken)
{
    HostedServiceFake fake;
    fake.setAccount(json{{"account", "ada@example.com"}, {"used", 1}, {"limit", 9}, {"models", json::array()}});

    EXPECT_EQ(json::parse(awaitResult(HostedService::me(session, {})).toStdString())["account"], "ada@example.com");
    // Pairing starts without a session: device and exchange carry no Authorization header, and the
    // secret from the first call is what identifies the second.
    const json pair = json::parse(awaitResult(HostedService::device({})).toStdString());
    EXPECT_EQ(pair, (json{{"code", HostedServiceFake::pairCode}, {"secret", HostedServiceFake::pairSecret}}));
    const json exchanged
        = json::parse(awaitResult(HostedService::exchange(QString::fromLatin1(HostedServiceFake::pairSecret), {})).toStdString());
    EXPECT_EQ(exchanged["token"], HostedServiceFake::issuedToken);
    const json video = json::parse(awaitResult(HostedService::video(R"({"page": {}, "model": "m"})", session, {})).toStdString());
    EXPECT_EQ(video["visualTicket"], HostedServiceFake::ticket);
    awaitResult(HostedService::logout(QString::fromLatin1(HostedServiceFake::issuedToken), {}));

    // A call without arguments still posts an empty JSON object, not an empty body.
    EXPECT_EQ(bodyOf(fake.requests("me").at(0)), json::object());
    EXPECT_EQ(fake.requests("me").at(0).header("authorization"), std::string("Bearer ") + HostedServiceFake::token);
    EXPECT_FALSE(fake.requests("device").at(0).hasHeader("authorization"));
    EXPECT_EQ(bodyOf(fake.requests("device/exchange").at(0)), (json{{"secret", HostedServiceFake::pairSecret}}));
    EXPECT_FALSE(fake.requests("device/exchange").at(0).hasHeader("authorization"));
    EXPECT_EQ(fake.requests("logout").at(0).header("authorization"), std::string("Bearer ") + HostedServiceFake::issuedToken);
    // Logout has nothing to say in its body but is still labelled as JSON.
    EXPECT_EQ(fake.requests("logout").at(0).header("content-type"), "application/json");
    // The token given up no longer works.
    EXPECT_EQ(failureOf(HostedService::me(QString::fromLatin1(HostedServiceFake::issuedToken), {})),
        "Sign in to Kestrava to use a hosted model.");
}

TEST(HostedService, TheTicketReplacesTheBearer)
{
    HostedServiceFake fake;
    fake.setShots(json{{"shots", json::array()}, {"hero", 1}});
    const json movie{{"context", json::object()}, {"images", json::array()}};

    // The session is passed along with the ticket, yet must not be sent: a request carries either
    // the ticket in its body or the bearer in its header.
    awaitResult(HostedService::directShots(QStringLiteral("m"), QString::fromLatin1(HostedServiceFake::ticket),
        Json::parse(movie.dump()), session, {}));
    // Without a ticket the session goes into the header, and the body has no "ticket" key at all,
    // not even a null one.
    awaitResult(HostedService::directShots(QStringLiteral("m"), std::nullopt, Json::parse(movie.dump()), session, {}));

    const auto requests = fake.requests("direct-shots");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].hasHeader("authorization"));
    EXPECT_EQ(bodyOf(requests[0]), (json{{"model", "m"}, {"ticket", HostedServiceFake::ticket}, {"movie", movie}}));
    EXPECT_EQ(requests[1].header("authorization"), std::string("Bearer ") + HostedServiceFake::token);
    EXPECT_EQ(bodyOf(requests[1]), (json{{"model", "m"}, {"movie", movie}}));
}

TEST(HostedService, AskPostsThePlanAndReturnsTheTextAsIs)
{
    HostedServiceFake fake;
    // The byte C3 opens a two-byte UTF-8 sequence that "(" cannot finish, so decoding puts U+FFFD
    // in its place and keeps the bracket. Text that is not JSON must come through as well, since
    // ask does not parse the answer.
    fake.setPlanAnswer("not JSON at all \xC3(");
    const QString answer = awaitResult(ScenarioPlanner::ask(QStringLiteral("Show pricing"), QStringLiteral("ctx"),
        QStringLiteral("plan"), configOf(PlannerSource::kestrava, HostedServiceFake::token, "openai/gpt-5.4-mini"), {}));
    EXPECT_EQ(answer, QStringLiteral("not JSON at all \uFFFD("));
    const auto request = fake.requests("plan").at(0);
    EXPECT_EQ(bodyOf(request), (json{{"scenario", "Show pricing"}, {"context", "ctx"}, {"mode", "plan"},
                                   {"model", "openai/gpt-5.4-mini"}}));
    EXPECT_EQ(request.header("authorization"), std::string("Bearer ") + HostedServiceFake::token);

    // An empty key is refused before anything is sent, which is why the fake still counts one plan
    // request afterwards.
    EXPECT_EQ(failureOf(ScenarioPlanner::ask({}, {}, QStringLiteral("plan"), PlannerConfig{PlannerSource::kestrava, {}, {}}, {})),
        "Sign in to Kestrava to use a hosted model.");
    EXPECT_EQ(fake.requests("plan").size(), 1u);
}

TEST(HostedService, RefusalsArriveAsTheirSentences)
{
    HostedServiceFake fake;
    struct RefusalCase {
        FakeResponse response;
        std::string sentence;
    };
    // A 401 is given a fixed sentence whatever the service wrote, while the texts of the 402 and
    // 429 are passed on unchanged, markup included. Where "error" is not a string, or the body is
    // not JSON, the status picks a general sentence. The 307 is reported as a status of its own,
    // which shows that the redirect is not followed.
    const std::vector<RefusalCase> cases{
        {HostedServiceFake::error(401, "Sign in again."), "Sign in to Kestrava to use a hosted model."},
        {HostedServiceFake::error(402, "<b>Your monthly allowance is used up.</b>"),
            "<b>Your monthly allowance is used up.</b>"},
        {HostedServiceFake::error(429, "Slow down."), "Slow down."},
        {FakeResponse::json(R"({"error": {"message": "nested"}})", 500),
            "HTTP 500. The service is unavailable right now. Try again later."},
        {FakeResponse::bytes("Bad gateway", "text/html", 502),
            "HTTP 502. The service is unavailable right now. Try again later."},
        {FakeResponse::redirect("https://elsewhere.example.com/plan", 307), "HTTP 307. Check the model and your available credit."},
    };
    const QByteArray payload = ScenarioPlanner::payload({}, {}, QStringLiteral("plan"), QStringLiteral("m"));
    for (const auto& [response, sentence] : cases) {
        // The answer set for the path is replaced on each turn, so one fake serves the whole
        // table.
        fake.answer("plan", response);
        EXPECT_EQ(failureOf(HostedService::plan(payload, session, {})), sentence) << response.body;
    }
    EXPECT_EQ(failureOf(HostedService::me(QStringLiteral("kst_unknown"), {})), "Sign in to Kestrava to use a hosted model.");
}

TEST(HostedService, TransportFailuresPassAsTheyAre)
{
    // The address outlives the fake: once the inner block ends nothing listens there, and a call
    // to it cannot connect.
    std::string origin;
    {
        HostedServiceFake fake;
        origin = fake.server().baseUrl();
    }
    qputenv("KESTRAVA_SERVICE_URL", QByteArray::fromStdString(origin));
    try {
        // The error must arrive as a TransportError with its kind, not turned into a sentence as
        // the refusals above are.
        awaitResult(HostedService::device({}));
        ADD_FAILURE();
    } catch (const TransportError& error) {
        EXPECT_EQ(error.kind(), TransportError::Kind::unreachable);
    }
    // The variable belongs to the process and would otherwise outlast this test.
    qunsetenv("KESTRAVA_SERVICE_URL");
}
