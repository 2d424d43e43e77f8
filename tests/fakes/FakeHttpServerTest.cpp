/*
 * Checks the fake server through a real Qt network client: recording and routing, answer
 * sequences, redirects and delays. Each test starts its own server, sets routes, and sends
 * requests with the send() coroutine, which QCoro::waitFor drives to its end in an event loop. The
 * server answers on its own threads, so waiting on the test's thread does not block it.
 */
#include "fakes/FakeHttpServer.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace kestrava::test;

namespace {

struct Reply {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray location;
};

// The request, verb and body are taken by value so that they live in the coroutine's frame across
// the co_await; `network` is a reference and must outlive the task. A reply without an HTTP
// status, as after a timeout, gives status 0.
QCoro::Task<Reply> send(QNetworkAccessManager& network, QNetworkRequest request, QByteArray verb, QByteArray body = {})
{
    // Qt 6 follows redirects by default, which would hide the 302 and its Location from the test.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
    co_await reply.get();
    co_return Reply{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(),
        reply->readAll(), reply->rawHeader("Location")};
}

QNetworkRequest requestTo(const FakeHttpServer& server, const std::string& path)
{
    return QNetworkRequest(QUrl(QString::fromStdString(server.baseUrl() + path)));
}

} // namespace

TEST(FakeHttpServer, RecordsRequestsAndAnswersFromRoutes)
{
    FakeHttpServer server;
    server.on("POST", "/v1/items", FakeResponse::json(R"({"ok":true})", 201));
    QNetworkAccessManager network;

    QNetworkRequest request = requestTo(server, "/v1/items?page=2&size=10");
    // Sent in lower case and looked up below in upper case, to show that the name's case does not
    // matter.
    request.setRawHeader("xi-api-key", "secret");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const Reply reply = QCoro::waitFor(send(network, request, "POST", R"({"name":"a"})"));

    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body, R"({"ok":true})");
    // The route and this filter use the path alone; the "?page=2&size=10" part ends up in `query`.
    const auto recorded = server.requests("POST", "/v1/items");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].header("XI-API-KEY"), "secret");
    EXPECT_EQ(recorded[0].header("content-type"), "application/json");
    EXPECT_EQ(recorded[0].body, R"({"name":"a"})");
    EXPECT_EQ(recorded[0].query.find("page")->second, "2");
    EXPECT_EQ(recorded[0].query.find("size")->second, "10");
}

TEST(FakeHttpServer, UnknownRouteIsNotFoundAndSequencesRepeatTheirLastAnswer)
{
    FakeHttpServer server;
    server.onSequence("GET", "/poll", {FakeResponse::json("1", 202), FakeResponse::json("2")});
    QNetworkAccessManager network;

    EXPECT_EQ(QCoro::waitFor(send(network, requestTo(server, "/missing"), "GET")).status, 404);
    std::vector<int> statuses;
    for (int i = 0; i < 3; ++i)
        statuses.push_back(QCoro::waitFor(send(network, requestTo(server, "/poll"), "GET")).status);
    // The third poll goes past the two scripted answers and gets the last one again.
    EXPECT_EQ(statuses, (std::vector<int>{202, 200, 200}));
    // Three polls and the request to "/missing", which is recorded although it has no route.
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST(FakeHttpServer, RedirectsAreAnsweredNotFollowedAndDelaysTripIdleTimeouts)
{
    FakeHttpServer server;
    server.on("GET", "/moved", FakeResponse::redirect("/elsewhere"));
    FakeResponse slow = FakeResponse::json("{}");
    // Far above the 200 ms transfer timeout below, so the client gives up before the first header
    // arrives. The server's shutdown still waits for the sleeping handler, so a longer delay makes
    // the test longer.
    slow.delay = std::chrono::milliseconds(1500);
    server.on("GET", "/slow", slow);
    QNetworkAccessManager network;

    const Reply moved = QCoro::waitFor(send(network, requestTo(server, "/moved"), "GET"));
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(moved.location, "/elsewhere");
    // The client would have asked for this path had it followed the redirect.
    EXPECT_TRUE(server.requests("GET", "/elsewhere").empty());

    QNetworkRequest request = requestTo(server, "/slow");
    request.setTransferTimeout(200);
    EXPECT_EQ(QCoro::waitFor(send(network, request, "GET")).error, QNetworkReply::OperationCanceledError);
}
