/*
 * Runs VudovaHTTP::perform against a local fake server to check when the timeout strikes, how a
 * body file is sent and which header values are refused. get builds the request; awaitResult waits
 * for the coroutine and hands back its reply or lets its exception through. The server records
 * what reaches it, so a test can also show that a request was not sent.
 */
#include "support/AwaitResult.h"
#include "fakes/FakeHttpServer.h"
#include "model/VudovaHTTP.h"

#include <QCoro/QCoroTask>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace kestrava;
using kestrava::test::FakeHttpServer;
using kestrava::test::FakeResponse;

namespace {

HttpRequest get(const FakeHttpServer& server, const std::string& path, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.url = QUrl(QString::fromStdString(server.baseUrl() + path));
    request.timeout = timeout;
    return request;
}

} // namespace

// Transfers as the ElevenLabs clients use them: audio bodies that stall, uploads from a file.
TEST(Transfer, StalledAnswersTimeOutEvenAfterAGoodStatus)
{
    FakeHttpServer server;
    FakeResponse stalled = FakeResponse::bytes(std::string(4096, 'a'), "audio/mpeg");
    stalled.stall = std::chrono::milliseconds(1200);
    server.on("GET", "/stalled", stalled);
    FakeResponse late = FakeResponse::json("{}");
    late.delay = std::chrono::milliseconds(1200);
    server.on("GET", "/late", late);

    for (const char* path : {"/stalled", "/late"}) {
        try {
            kestrava::test::awaitResult(VudovaHTTP::perform(get(server, path, std::chrono::milliseconds(300)), {}));
            ADD_FAILURE() << path << " did not time out";
        } catch (const TransportError& error) {
            EXPECT_EQ(error.kind(), TransportError::Kind::timedOut) << path;
        }
    }
    // The same stalled route completes with a 5 s limit, so the 300 ms failure above came from the
    // time limit and not from a broken reply.
    const HttpReply slowButMoving
        = kestrava::test::awaitResult(VudovaHTTP::perform(get(server, "/stalled", std::chrono::seconds(5)), {}));
    EXPECT_EQ(slowButMoving.status, 200);
    EXPECT_EQ(slowButMoving.body.size(), 4096);
}

TEST(Transfer, UploadsFromAFileAndRefusesControlCharactersInHeaders)
{
    FakeHttpServer server;
    server.on("POST", "/upload", FakeResponse::json("{}"));
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("file body");
    // Closing flushes the write, while the QTemporaryFile object keeps the file on disk until it
    // leaves scope, so perform can read it by name.
    file.close();

    HttpRequest request = get(server, "/upload", std::chrono::seconds(5));
    request.method = "POST";
    request.bodyFile = file.fileName();
    request.setHeader("Content-Type", "application/octet-stream");
    EXPECT_EQ(kestrava::test::awaitResult(VudovaHTTP::perform(request, {})).status, 200);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, "file body");

    // The last value states its length because a plain C string would end at the NUL and leave
    // just "a", with no control character to refuse.
    for (const QByteArray& value :
        {QByteArray("a\nb"), QByteArray("a\rb"), QByteArray("a\x7f"), QByteArray("a\0b", 3)}) {
        request.setHeader("xi-api-key", value);
        EXPECT_THROW(kestrava::test::awaitResult(VudovaHTTP::perform(request, {})), TransportError);
    }
    // Still the one upload from above: the refused requests did not reach the server.
    EXPECT_EQ(server.requests().size(), 1u);
}
