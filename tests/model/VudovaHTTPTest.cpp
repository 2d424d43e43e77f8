#include "model/VudovaHTTP.h"

#include "base/Cancelled.h"
#include "fakes/DroppingHttpServer.h"
#include "fakes/FakeHttpServer.h"
#include "model/PlannerError.h"
#include "support/TempDir.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <variant>

using namespace kestrava;
using test::DroppingHttpServer;
using test::FakeHttpServer;
using test::FakeResponse;

namespace {

// Points the hosted service at `server` for one test.
class HostedService {
public:
    explicit HostedService(const std::string& baseUrl)
    {
        qputenv("KESTRAVA_SERVICE_URL", QByteArray::fromStdString(baseUrl));
    }
    explicit HostedService(const FakeHttpServer& server)
        : HostedService(server.baseUrl())
    {
    }
    ~HostedService() { qunsetenv("KESTRAVA_SERVICE_URL"); }
};

QUrl address(const auto& server, const char* path)
{
    return QUrl(QString::fromStdString(server.baseUrl() + path));
}

using Outcome = std::variant<QByteArray, PlannerError, TransportError, Cancelled>;

// Exceptions must be caught inside a coroutine: QCoro::waitFor does not pass them on.
QCoro::Task<Outcome> caught(QCoro::Task<QByteArray> task)
{
    try {
        co_return Outcome(co_await std::move(task));
    } catch (const PlannerError& error) {
        co_return Outcome(error);
    } catch (const TransportError& error) {
        co_return Outcome(error);
    } catch (const Cancelled& cancelled) {
        co_return Outcome(cancelled);
    }
}

Outcome outcome(QCoro::Task<QByteArray> task)
{
    return QCoro::waitFor(caught(std::move(task)));
}

QCoro::Task<QByteArray> bodyOf(HttpRequest request, std::stop_token token = {})
{
    const HttpReply reply = co_await VudovaHTTP::perform(std::move(request), token);
    co_return reply.body;
}

HttpRequest get(const QUrl& url)
{
    HttpRequest request;
    request.url = url;
    return request;
}

} // namespace

TEST(VudovaHTTP, HostedRequestsPostJsonWithTheTimeOutOfTheirPath)
{
    const FakeHttpServer server;
    const HostedService hosted(server);
    const struct {
        const char* path;
        int seconds;
    } cases[] = {{"direct-shots", 110}, {"plan", 75}, {"video", 75}, {"first-video", 75}, {"me", 15}, {"device", 15},
        {"device/exchange", 15}, {"logout", 15}};
    for (const auto& item : cases) {
        const HttpRequest request = VudovaHTTP::hostedRequest(QString::fromLatin1(item.path), "{}", std::nullopt);
        EXPECT_EQ(request.url, address(server, (std::string("/v1/") + item.path).c_str())) << item.path;
        EXPECT_EQ(request.timeout, std::chrono::seconds(item.seconds)) << item.path;
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_FALSE(request.hasHeader("Authorization"));
    }
    EXPECT_EQ(VudovaHTTP::hostedRequest(QStringLiteral("me"), "{}", QStringLiteral("tok-1")).header("authorization"),
        "Bearer tok-1");
}

TEST(VudovaHTTP, HostedCallSendsPathHeadersAndBody)
{
    FakeHttpServer server;
    server.on("POST", "/v1/device/exchange", FakeResponse::json(R"({"token":"t-2"})"));
    server.on("POST", "/v1/me", FakeResponse::json(R"({"email":"a@b.c"})"));
    const HostedService hosted(server);

    EXPECT_EQ(std::get<QByteArray>(outcome(
                  VudovaHTTP::kestrava(QStringLiteral("device/exchange"), R"({"secret":"s"})", std::nullopt, {}))),
        R"({"token":"t-2"})");
    EXPECT_EQ(
        std::get<QByteArray>(outcome(VudovaHTTP::kestrava(QStringLiteral("me"), "{}", QStringLiteral("t-2"), {}))),
        R"({"email":"a@b.c"})");

    const auto exchange = server.requests("POST", "/v1/device/exchange");
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0].body, R"({"secret":"s"})");
    EXPECT_EQ(exchange[0].header("content-type"), "application/json");
    EXPECT_FALSE(exchange[0].hasHeader("authorization"));
    const auto me = server.requests("POST", "/v1/me");
    ASSERT_EQ(me.size(), 1u);
    EXPECT_EQ(me[0].header("authorization"), "Bearer t-2");
}

TEST(VudovaHTTP, UnsuccessfulAnswersBecomeOnePlannerError)
{
    FakeHttpServer service;
    FakeHttpServer provider; // another host
    FakeHttpServer gemini;
    const HostedService hosted(service);
    const struct GeminiAddress {
        explicit GeminiAddress(const std::string& url)
        {
            qputenv("KESTRAVA_GEMINI_URL", QByteArray::fromStdString(url));
        }
        ~GeminiAddress() { qunsetenv("KESTRAVA_GEMINI_URL"); }
    } geminiAddress(gemini.baseUrl() + "/v1beta/openai");
    enum From { fromProvider, fromService, fromGemini };
    // Gemini's wrong-key answer as its documentation shows it, without the details that name the reason.
    const std::string wrongKey
        = R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key.","status":"INVALID_ARGUMENT"}})";
    const struct {
        From from;
        int status;
        std::string body;
        std::optional<QString> message; // none: signed out
    } cases[] = {
        {fromService, 403, R"({"error":"Your plan has no credit left."})",
            QStringLiteral("Your plan has no credit left.")},
        {fromProvider, 403, R"({"error":"Your plan has no credit left."})",
            QStringLiteral("Check the API key and its model permissions.")},
        {fromProvider, 401, "", QStringLiteral("Check the API key and its model permissions.")},
        {fromService, 401, R"({"error":"expired"})", std::nullopt},
        {fromService, 500, "", QStringLiteral("HTTP 500. The service is unavailable right now. Try again later.")},
        {fromService, 503, R"({"error":{"code":503}})",
            QStringLiteral("HTTP 503. The service is unavailable right now. Try again later.")},
        {fromService, 429, "", QStringLiteral("The provider rate limit was reached. Try later.")},
        {fromService, 400, R"({"error":5})", QStringLiteral("HTTP 400. Check the model and your available credit.")},
        {fromService, 400, R"({"error":"bad","code":7})",
            QStringLiteral("HTTP 400. Check the model and your available credit.")},
        {fromService, 502, R"({"detail":"down"})",
            QStringLiteral("HTTP 502. The service is unavailable right now. Try again later.")},
        {fromProvider, 404,
            R"({"error":{"message":"The model does not exist.","type":"invalid_request_error","code":"model_not_found"}})",
            QStringLiteral("HTTP 404. Check the model and your available credit.")},
        {fromService, 200, R"({"error":"ignored on success"})", std::nullopt},
        {fromGemini, 400, wrongKey, QStringLiteral("Check the API key and its model permissions.")},
        {fromGemini, 400, "[" + wrongKey + "]", QStringLiteral("Check the API key and its model permissions.")},
        {fromProvider, 400, wrongKey, QStringLiteral("HTTP 400. Check the model and your available credit.")},
        {fromGemini, 403, wrongKey, QStringLiteral("Check the API key and its model permissions.")},
        {fromGemini, 400,
            R"({"error":{"code":400,"message":"Invalid JSON payload received.","status":"INVALID_ARGUMENT"}})",
            QStringLiteral("HTTP 400. Check the model and your available credit.")},
        {fromGemini, 400,
            R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key.","status":"FAILED_PRECONDITION"}})",
            QStringLiteral("HTTP 400. Check the model and your available credit.")},
        // Error bodies nested 70,000 deep in 140 KB, which overflowed the stack while they were read.
        {fromService, 429, R"({"error":)" + std::string(70'000, '[') + std::string(70'000, ']') + R"(,"code":"x"})",
            QStringLiteral("The provider rate limit was reached. Try later.")},
        {fromProvider, 429, R"({"error":)" + std::string(70'000, '[') + std::string(70'000, ']') + R"(,"code":"x"})",
            QStringLiteral("The provider rate limit was reached. Try later.")},
    };
    for (const auto& item : cases) {
        FakeHttpServer& server = item.from == fromService ? service : item.from == fromGemini ? gemini : provider;
        server.on("POST", "/v1/plan", FakeResponse::json(item.body, item.status));
        HttpRequest request = get(address(server, "/v1/plan"));
        request.method = "POST";
        const Outcome result = outcome(VudovaHTTP::send(request, {}));
        const std::string label = std::to_string(item.status) + " " + item.body;
        if (item.status == 200) {
            EXPECT_EQ(std::get<QByteArray>(result).toStdString(), item.body);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<PlannerError>(result)) << label;
        const auto& error = std::get<PlannerError>(result);
        if (!item.message) {
            EXPECT_EQ(error, PlannerError::signedOut()) << label;
        } else {
            EXPECT_EQ(error, PlannerError::api(*item.message)) << label;
        }
    }
}

TEST(VudovaHTTP, RedirectsAreNeverFollowed)
{
    FakeHttpServer server;
    server.on("GET", "/models", FakeResponse::redirect(server.baseUrl() + "/elsewhere"));
    server.on("GET", "/elsewhere", FakeResponse::json("{}"));

    const Outcome result = outcome(VudovaHTTP::send(get(address(server, "/models")), {}));
    EXPECT_EQ(std::get<PlannerError>(result),
        PlannerError::api(QStringLiteral("HTTP 302. Check the model and your available credit.")));
    EXPECT_TRUE(server.requests("GET", "/elsewhere").empty());
}

TEST(VudovaHTTP, NoCookieIsKeptOrSent)
{
    FakeHttpServer server;
    FakeResponse withCookie = FakeResponse::json("{}");
    withCookie.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
    server.on("GET", "/first", withCookie);
    server.on("GET", "/second", FakeResponse::json("{}"));

    outcome(VudovaHTTP::send(get(address(server, "/first")), {}));
    outcome(VudovaHTTP::send(get(address(server, "/second")), {}));
    ASSERT_EQ(server.requests("GET", "/second").size(), 1u);
    EXPECT_FALSE(server.requests("GET", "/second")[0].hasHeader("cookie"));
}

// A route that answers only when the test lets it (or after five seconds).
class HeldRoute {
public:
    HeldRoute(FakeHttpServer& server, const std::string& path)
    {
        auto released = released_;
        server.on("GET", path, [released](const test::RecordedRequest&) {
            released->wait_for(std::chrono::seconds(5));
            return FakeResponse::json(R"({"late":true})");
        });
    }
    void release() { promise_.set_value(); }

private:
    std::promise<void> promise_;
    std::shared_ptr<std::shared_future<void>> released_
        = std::make_shared<std::shared_future<void>>(promise_.get_future().share());
};

TEST(VudovaHTTP, AStalledTransferTimesOut)
{
    FakeHttpServer server;
    HeldRoute held(server, "/slow");
    HttpRequest request = get(address(server, "/slow"));
    request.timeout = std::chrono::milliseconds(200);

    const Outcome result = outcome(bodyOf(request));
    held.release();
    ASSERT_TRUE(std::holds_alternative<TransportError>(result));
    EXPECT_EQ(std::get<TransportError>(result).kind(), TransportError::Kind::timedOut);
}

TEST(VudovaHTTP, StoppingTheTokenCancelsTheRequest)
{
    FakeHttpServer server;
    HeldRoute held(server, "/slow");

    std::stop_source stop;
    QTimer::singleShot(100, [&stop] { stop.request_stop(); });
    const Outcome result = outcome(bodyOf(get(address(server, "/slow")), stop.get_token()));
    held.release();
    EXPECT_TRUE(std::holds_alternative<Cancelled>(result));

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_TRUE(std::holds_alternative<Cancelled>(outcome(bodyOf(get(address(server, "/slow")), stopped.get_token()))));
}

TEST(VudovaHTTP, TransportFailuresAndUnsendableHeadersThrowTransportErrors)
{
    FakeHttpServer server;
    server.on("GET", "/ok", FakeResponse::json("{}"));
    HttpRequest injected = get(address(server, "/ok"));
    injected.setHeader("xi-api-key", "sk-key\r\nX-Injected: 1");
    const Outcome unsendable = outcome(bodyOf(injected));
    ASSERT_TRUE(std::holds_alternative<TransportError>(unsendable));
    EXPECT_EQ(std::get<TransportError>(unsendable).kind(), TransportError::Kind::unsendable);
    EXPECT_EQ(std::string(std::get<TransportError>(unsendable).what()).find("sk-key"), std::string::npos);
    EXPECT_TRUE(server.requests().empty());

    const QUrl closed = address(server, "/ok");
    server.stop();
    const Outcome refused = outcome(bodyOf(get(closed)));
    ASSERT_TRUE(std::holds_alternative<TransportError>(refused));
    EXPECT_EQ(std::get<TransportError>(refused).kind(), TransportError::Kind::unreachable);
}

TEST(VudovaHTTP, ABodyFileIsUploadedAsItIs)
{
    FakeHttpServer server;
    server.on("POST", "/v1/speech-to-text", FakeResponse::json(R"({"text":"hi"})"));
    const test::TempDir dir;
    const QByteArray body("--b\r\ncontent\r\n--b--\r\n");
    HttpRequest request = get(address(server, "/v1/speech-to-text"));
    request.method = "POST";
    request.bodyFile = dir.write(QStringLiteral("spoken-notes.multipart"), body);
    request.setHeader("Content-Type", "application/octet-stream");
    EXPECT_EQ(std::get<QByteArray>(outcome(bodyOf(request))), R"({"text":"hi"})");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, body.toStdString());

    request.bodyFile = dir.file(QStringLiteral("missing.multipart"));
    const Outcome missing = outcome(bodyOf(request));
    ASSERT_TRUE(std::holds_alternative<TransportError>(missing));
    EXPECT_EQ(std::get<TransportError>(missing).kind(), TransportError::Kind::unreadableBody);
}

TEST(VudovaHTTP, ARequestWhoseConnectionDropsIsSentOnceAndReadsAsUnreachable)
{
    const DroppingHttpServer server(DroppingHttpServer::Mode::dropsEveryRequest);
    const HostedService hosted(server.baseUrl());
    const test::TempDir dir;
    HttpRequest chat = get(address(server, "/v1/chat/completions"));
    chat.method = "POST";
    chat.setHeader("Content-Type", "application/json");
    chat.body = R"({"model":"gpt-5.4-mini"})";
    HttpRequest upload = get(address(server, "/v1/speech-to-text"));
    upload.method = "POST";
    upload.bodyFile = dir.write(QStringLiteral("spoken-notes.multipart"), QByteArray("--b\r\ncontent\r\n--b--\r\n"));

    const std::pair<const char*, std::function<QCoro::Task<QByteArray>()>> calls[] = {
        {"hosted plan",
            [] { return VudovaHTTP::kestrava(QStringLiteral("plan"), R"({"scenario":"x"})", QStringLiteral("t"), {}); }},
        {"provider chat", [&] { return VudovaHTTP::send(chat, {}); }},
        {"body file", [&] { return bodyOf(upload); }},
    };
    int expected = 0;
    for (const auto& [label, call] : calls) {
        const Outcome result = outcome(call());
        ASSERT_TRUE(std::holds_alternative<TransportError>(result)) << label;
        EXPECT_EQ(std::get<TransportError>(result).kind(), TransportError::Kind::unreachable) << label;
        EXPECT_STREQ(std::get<TransportError>(result).what(),
            "The server could not be reached. Check your internet connection.");
        EXPECT_EQ(server.requests(), ++expected) << label << ": sent once, never again";
    }
}

TEST(VudovaHTTP, EveryRequestGoesOutOnAConnectionOfItsOwn)
{
    // The server answers and keeps the connection, then gives up on it: a later request sent on it
    // would be lost. One server honours "Connection: close", the other ignores it.
    for (const auto mode :
        {DroppingHttpServer::Mode::dropsKeptConnections, DroppingHttpServer::Mode::ignoresConnectionClose}) {
        const DroppingHttpServer server(mode);
        for (int i = 1; i <= 3; ++i) {
            HttpRequest request = get(address(server, "/v1/messages"));
            request.method = "POST";
            request.body = "{}";
            const Outcome result = outcome(VudovaHTTP::send(request, {}));
            ASSERT_TRUE(std::holds_alternative<QByteArray>(result)) << "request " << i;
            EXPECT_EQ(std::get<QByteArray>(result), R"({"ok":true})");
            EXPECT_EQ(server.requests(), i);
            EXPECT_EQ(server.connections(), i);
        }
    }
}

TEST(VudovaHTTP, AnswersPastTheirLimitAreRefused)
{
    FakeHttpServer server;
    const HostedService hosted(server);
    const std::string huge(9 * 1024 * 1024, 'x');
    const std::string fits(7 * 1024 * 1024, 'x');
    server.on("POST", "/v1/plan", FakeResponse::json(R"({"scenario":")" + huge + R"("})"));
    server.on("POST", "/v1/chat/completions", FakeResponse::json(R"({"choices":")" + huge + R"("})"));
    server.on("GET", "/v1/models", FakeResponse::json(R"({"data":")" + fits + R"("})"));
    HttpRequest chat = get(address(server, "/v1/chat/completions"));
    chat.method = "POST";
    chat.body = "{}";

    const std::pair<const char*, std::function<QCoro::Task<QByteArray>()>> refused[] = {
        {"hosted plan", [] { return VudovaHTTP::kestrava(QStringLiteral("plan"), "{}", QStringLiteral("t"), {}); }},
        {"provider chat", [&] { return VudovaHTTP::send(chat, {}); }},
    };
    for (const auto& [label, call] : refused) {
        const Outcome result = outcome(call());
        ASSERT_TRUE(std::holds_alternative<TransportError>(result)) << label;
        EXPECT_EQ(std::get<TransportError>(result).kind(), TransportError::Kind::tooLarge) << label;
        EXPECT_STREQ(std::get<TransportError>(result).what(), "The server’s answer is larger than allowed.");
    }
    const Outcome catalogue = outcome(VudovaHTTP::send(get(address(server, "/v1/models")), {}));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(catalogue));
    EXPECT_EQ(std::get<QByteArray>(catalogue).size(), static_cast<qsizetype>(fits.size() + 11));
}

TEST(VudovaHTTP, BaseAddressesAllowPlainHttpOnlyOnThisComputer)
{
    const QUrl fallback(QStringLiteral("https://api.example.com"));
    const struct {
        const char* value;
        bool accepted;
    } cases[] = {
        {"https://staging.example.com/base", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost:9", true},
        {"http://[::1]:5000", true},
        {"http://example.com", false},
        {"http://127.0.0.1.example.com", false},
        {"ftp://127.0.0.1", false},
        {"https://user:password@example.com", false},
        {"not an address", false},
    };
    for (const auto& item : cases) {
        qputenv("KESTRAVA_TEST_URL", item.value);
        const QUrl result = VudovaHTTP::baseAddress("KESTRAVA_TEST_URL", fallback);
        EXPECT_EQ(result, item.accepted ? QUrl(QString::fromLatin1(item.value)) : fallback) << item.value;
    }
    qunsetenv("KESTRAVA_TEST_URL");
    EXPECT_EQ(VudovaHTTP::baseAddress("KESTRAVA_TEST_URL", fallback), fallback);
    EXPECT_EQ(VudovaHTTP::serviceAddress().scheme(), QStringLiteral("https"));
}
