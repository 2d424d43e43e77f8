/*
 * Runs a real WebView inside a WebWindow and checks its loading, script calls, snapshots and
 * limits on what pages may reach. Each test opens a view from a WebViewSetup, loads an address and
 * waits on the navigations that the view reports, which the fixture gathers in order. Script calls
 * and snapshots are coroutine tasks; awaiting them, like the waits of QTest, lets events run, so
 * timers set beforehand can cancel a call or replace its document. The sample pages come from
 * memory through a private scheme, so a test needs a server only where the network itself is in
 * question.
 */
#include "platform/web/WebView.h"

#include "base/Cancelled.h"
#include "platform/web/WebWindow.h"
#include "fakes/FakeHttpServer.h"
#include "support/AwaitResult.h"
#include "support/PageFixture.h"
#include "support/TempDir.h"

#include <QCoro/QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

using namespace kestrava;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using Kind = WebNavigation::Kind;

// The tests rely on its parts: ü takes two bytes in UTF-8 and shows up a wrong decoding, the plain
// background gives snapshots a known colour, and pageOnly is a global that belongs to the page's
// world alone.
const QByteArray fixturePage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Fixture</title>
<style>html, body { margin: 0; background: rgb(10, 200, 30); }</style>
<script>var pageOnly = 7;</script></head>
<body><p id="text">Grüße</p></body></html>)";

// Serves `page` for every address of the test scheme.
WebViewSetup setupServing(QByteArray page, QString pageScript = {})
{
    WebViewSetup setup;
    setup.pageScript = std::move(pageScript);
    // The handler owns a copy of the page, as it is called after this function has returned.
    setup.schemes.emplace_back(QByteArrayLiteral("vudova"), [page](const QUrl&) {
        return SchemeReply{QByteArrayLiteral("text/html"), QByteArrayLiteral("utf-8"), page};
    });
    return setup;
}

class WebViewTest : public testing::Test {
protected:
    void open(WebViewSetup setup)
    {
        view_ = std::make_unique<WebView>(std::move(setup));
        window_ = std::make_unique<WebWindow>(*view_, QSize(320, 200));
        QObject::connect(
            view_.get(), &WebView::navigated, [this](const WebNavigation& navigation) { seen_.push_back(navigation); });
    }

    // Loads `url` and waits until its navigation ends one way or another.
    void loadAndWait(const QUrl& url)
    {
        // Only navigations from here on count; the finished one of an earlier load would otherwise
        // end the wait at once. An index stays valid while the vector grows during the wait.
        const auto before = seen_.size();
        view_->load(url);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (auto i = before; i < seen_.size(); ++i) {
                    if (seen_[i].kind == Kind::finished || seen_[i].kind == Kind::failed)
                        return true;
                }
                return false;
            },
            15000));
    }

    std::vector<Kind> kinds() const
    {
        std::vector<Kind> result;
        for (const auto& navigation : seen_)
            result.push_back(navigation.kind);
        return result;
    }

    // The empty stop token can never ask for a stop, so such a call ends by an answer or an error.
    // An error of the script reaches the test as WebScriptError.
    Json call(WebWorld world, const QString& body, Json arguments = Json::object())
    {
        return test::awaitResult(view_->call(world, body, std::move(arguments), {}));
    }

    // Declared before the window, so that it is destroyed after the window that refers to it.
    std::unique_ptr<WebView> view_;
    std::unique_ptr<WebWindow> window_;
    std::vector<WebNavigation> seen_;
};

TEST_F(WebViewTest, LoadsAPrivateSchemePageAsUtf8Html)
{
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    EXPECT_THAT(kinds(), ElementsAre(Kind::started, Kind::finished));
    EXPECT_EQ(call(WebWorld::page,
                  "return [document.contentType, document.characterSet, "
                  "document.getElementById('text').textContent];"),
        Json::parse(R"(["text/html", "UTF-8", "Grüße"])"));
}

TEST_F(WebViewTest, PassesArgumentsAsValuesNeverAsScript)
{
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    // Quotes, a backslash, a template placeholder, a closing script tag and the line separator
    // U+2028 could break out of, or alter, a script that the text were pasted into. If the
    // assignment in it ran, window.hit would be set.
    const std::string hostile = R"(a"b'c\d`${x}</script><script>window.hit=1</script>)"
                                "\u2028 ');window.hit=1;('";
    const Json echoed = call(WebWorld::page, "return [text, typeof number, number, list, window.hit === undefined];",
        Json{{"text", hostile}, {"number", 2.5}, {"list", Json::array({1, "two", nullptr})}});
    // Types survive the trip both ways: 2.5 stays a number and the null within the list stays
    // null.
    EXPECT_EQ(echoed, Json::array({hostile, "number", 2.5, Json::array({1, "two", nullptr}), true}));
    EXPECT_EQ(call(WebWorld::application, "return text;", Json{{"text", hostile}}), hostile);
}

TEST_F(WebViewTest, AwaitsPromisesAndReportsExceptions)
{
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    EXPECT_EQ(
        call(WebWorld::page, "return await new Promise((r) => setTimeout(() => r(n * 2), 50));", Json{{"n", 21}}), 42);
    EXPECT_TRUE(call(WebWorld::page, "return undefined;").is_null());
    try {
        call(WebWorld::page, "throw new TypeError('nothing here');");
        FAIL() << "no exception";
    } catch (const WebScriptError& error) {
        EXPECT_THAT(error.what(), HasSubstr("TypeError: nothing here"));
    }
    EXPECT_THROW(call(WebWorld::application, "return await Promise.reject(new Error('no'));"), WebScriptError);
}

TEST_F(WebViewTest, APageFiringTheArgumentRequestNeitherSeesNorBreaksCalls)
{
    open(setupServing("<!doctype html><html><body>flooded<script>" + QByteArray::fromStdString(test::pageFixture("flood.js"))
        + "</script></body></html>"));
    loadAndWait(QUrl("vudova://flooded"));
    QTest::qWait(50);
    int pageCalls = 0;
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(call(WebWorld::application, "return secret + n;", Json{{"secret", "isolated-only"}, {"n", i}}),
            "isolated-only" + std::to_string(i));
        EXPECT_EQ(call(WebWorld::page, "return n * 2;", Json{{"n", i}}), i * 2);
        ++pageCalls;
    }
    // The page heard each of its own world's calls' arguments once, and nothing of the isolated world.
    const Json caught = call(WebWorld::page, "return window.caught.map((t) => JSON.parse(t));");
    // This reading call counts too, because its arguments are heard before its body runs: 15 calls
    // in the loop and this one make 16.
    ++pageCalls;
    ASSERT_EQ(caught.size(), size_t(pageCalls)) << caught.dump();
    std::set<int> ids;
    for (const Json& answer : caught) {
        // Inserting an id a second time fails, which would show arguments that were heard twice.
        EXPECT_TRUE(ids.insert(answer["id"].get<int>()).second) << answer.dump();
        EXPECT_EQ(answer.dump().find("isolated-only"), std::string::npos) << answer.dump();
    }
}

// A page can answer the program's calls into it with any text. One nested too deeply to read safely is an
// unreadable answer, at 24 KB as at the 140 KB that overflowed the stack, and later calls are answered as usual.
TEST_F(WebViewTest, AnAnswerNestedTooDeeplyIsUnreadable)
{
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    // The page hears the arguments of each call and answers first, nesting `window.depth` arrays; the calls
    // that set the depth are left alone.
    call(WebWorld::page, R"(document.addEventListener("kestrava-call-arguments", (event) => {
    const call = JSON.parse(event.detail);
    const n = window.depth;
    if (!n || "depth" in call.arguments) return;
    const detail = '{"id":' + call.id + ',"value":' + "[".repeat(n) + "]".repeat(n) + "}";
    document.dispatchEvent(new CustomEvent("kestrava-call-result", { detail: detail }));
});
return true;)");
    // This call carries an argument named depth, so the listener lets it through even while an
    // earlier depth is in force.
    const auto answerNesting = [this](int depth) {
        call(WebWorld::page, "window.depth = depth; return true;", Json{{"depth", depth}});
    };
    // Each level takes two brackets, so 12,000 levels are 24,000 characters and 70,000 are
    // 140,000.
    for (const int depth : {12'000, 70'000}) {
        answerNesting(depth);
        try {
            call(WebWorld::page, "return 1;");
            ADD_FAILURE() << depth << " deep read";
        } catch (const WebScriptError& error) {
            EXPECT_THAT(error.what(), HasSubstr("The page gave an unreadable answer.")) << depth;
        }
    }
    // Inside the answer's own object, as deep as JSON is read.
    answerNesting(511);
    // With the enclosing object, 511 arrays make 512 levels. The page's forged value is returned
    // in place of 1.
    EXPECT_EQ(call(WebWorld::page, "return 1;").dump(), std::string(511, '[') + std::string(511, ']'));
    // At depth 0 the listener returns early, so the script's own 2 comes back.
    answerNesting(0);
    EXPECT_EQ(call(WebWorld::page, "return 2;"), 2);
}

TEST_F(WebViewTest, PageDialogsNeverBlockThePage)
{
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    // The dialogs answer as if dismissed: confirm gives false and prompt gives null.
    EXPECT_EQ(call(WebWorld::page, "alert('hello'); return [confirm('sure?'), prompt('name?')];"),
        Json::array({false, nullptr}));
}

TEST_F(WebViewTest, KeepsTheWorldsApart)
{
    // pageOnly is set by a script in the page's head, so a page script that runs earlier records
    // undefined for it.
    open(setupServing(fixturePage, "window.fromUserScript = typeof pageOnly;"));
    loadAndWait(QUrl("vudova://sample"));
    // The page script ran in the page's world, before the page's own scripts.
    EXPECT_EQ(call(WebWorld::page, "return [window.fromUserScript, pageOnly, typeof qt];"),
        Json::parse(R"(["undefined", 7, "undefined"])"));
    // The application world shares the document with the page but not these globals, and a global
    // that it sets itself is still there in a later call.
    EXPECT_EQ(call(WebWorld::application,
                  "globalThis.mine = 1; "
                  "return [typeof pageOnly, typeof window.fromUserScript, "
                  "document.getElementById('text').textContent];"),
        Json::parse(R"(["undefined", "undefined", "Grüße"])"));
    EXPECT_EQ(call(WebWorld::page, "return typeof mine;"), "undefined");
    EXPECT_EQ(call(WebWorld::application, "return mine;"), 1);
}

TEST_F(WebViewTest, CallsWorkUnderAStrictContentPolicy)
{
    // This policy forbids the page inline scripts and eval, so calls must not depend on either
    // being allowed to the page.
    open(setupServing(R"(<!doctype html><html><head>
<meta http-equiv="Content-Security-Policy" content="default-src 'none'">
</head><body>locked</body></html>)"));
    loadAndWait(QUrl("vudova://locked"));
    EXPECT_EQ(call(WebWorld::page, "return document.body.textContent + n;", Json{{"n", 1}}), "locked1");
    EXPECT_EQ(call(WebWorld::application, "return document.body.textContent;"), "locked");
}

TEST_F(WebViewTest, CancelsAWaitingCall)
{
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    std::stop_source source;
    // The promise never settles, so only the stop request can end this call.
    auto task = view_->call(WebWorld::page, "await new Promise(() => {});", Json::object(), source.get_token());
    QTimer::singleShot(100, [&] { source.request_stop(); });
    EXPECT_THROW(test::awaitResult(std::move(task)), Cancelled);
}

TEST_F(WebViewTest, FailsACallWhoseDocumentGoes)
{
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    auto task = view_->call(WebWorld::page, "await new Promise(() => {});", Json::object(), {});
    // With no stop token in play, the new document is what has to end the call, and it ends as a
    // script error and not as Cancelled.
    QTimer::singleShot(200, [&] { view_->load(QUrl("vudova://other")); });
    EXPECT_THROW(test::awaitResult(std::move(task)), WebScriptError);
}

TEST_F(WebViewTest, ReportsAnUnreachablePageAndACancelledNavigation)
{
    // Listening for a moment obtains a free port; once closed, nothing answers there and the
    // connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    open(setupServing(fixturePage));
    loadAndWait(QUrl(QString("http://127.0.0.1:%1/").arg(port)));
    ASSERT_THAT(kinds(), ElementsAre(Kind::started, Kind::failed));
    EXPECT_FALSE(seen_.back().message.isEmpty());
    std::cout << "refused: " << seen_.back().message.toStdString() << "\n";

    seen_.clear();
    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Not awaited, as the server never answers; the next load has to replace this navigation while
    // it is pending.
    view_->load(QUrl(QString("http://127.0.0.1:%1/").arg(silent.serverPort())));
    QTest::qWait(200);
    loadAndWait(QUrl("vudova://sample"));
    EXPECT_EQ(seen_.back().kind, Kind::finished);
    // A navigation that another one replaced must not be reported as failed.
    for (const auto& navigation : seen_)
        EXPECT_NE(navigation.kind, Kind::failed) << navigation.message.toStdString();
}

TEST_F(WebViewTest, SnapshotsAtThePixelScaleOrARequestedWidth)
{
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    QTest::qWait(100);
    // Width 0 asks for the view's own size in device pixels: at a ratio of 1.5, 320 by 200 gives
    // 480 by 300.
    const QImage natural = test::awaitResult(view_->snapshot(0, {}));
    const double ratio = window_->window().effectiveDevicePixelRatio();
    EXPECT_EQ(natural.size(), QSize(qRound(320 * ratio), qRound(200 * ratio)));
    // A requested width is in pixels whatever the ratio, and the height follows: 640 * 200 / 320 =
    // 400.
    const QImage wide = test::awaitResult(view_->snapshot(640, {}));
    ASSERT_EQ(wide.size(), QSize(640, 400));
    const QColor corner = wide.pixelColor(600, 380);
    EXPECT_NEAR(corner.red(), 10, 2);
    EXPECT_NEAR(corner.green(), 200, 2);
    EXPECT_NEAR(corner.blue(), 30, 2);
}

TEST_F(WebViewTest, ASnapshotCancelledBeforeItIsReadyLeavesTheViewWhole)
{
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    QTest::qWait(100);
    // Cancelled at once, and from the render loop once the scene is synchronised (the grab still renders).
    for (int i = 0; i < 6; ++i) {
        const bool whileRendering = i % 2 == 1;
        std::stop_source source;
        QMetaObject::Connection stopping;
        if (whileRendering) {
            // The direct connection makes the request in the thread that emits the signal, which
            // is the render thread under a threaded render loop. The copied source shares its stop
            // state with the one outside.
            stopping = QObject::connect(
                &window_->window(), &QQuickWindow::afterSynchronizing, &window_->window(),
                [source]() mutable { source.request_stop(); }, Qt::DirectConnection);
        }
        auto task = view_->snapshot(0, source.get_token());
        if (!whileRendering)
            source.request_stop();
        EXPECT_THROW(test::awaitResult(std::move(task)), Cancelled);
        QObject::disconnect(stopping);
    }
    // The abandoned grabs are rendered and let go; the next snapshot is whole.
    QTest::qWait(300);
    const QImage image = test::awaitResult(view_->snapshot(0, {}));
    ASSERT_FALSE(image.isNull());
    const QColor corner = image.pixelColor(image.width() - 1, image.height() - 1);
    EXPECT_NEAR(corner.green(), 200, 2);
}

// How a snapshot ended, noted when it ends.
QCoro::Task<void> noteEnd(QCoro::Task<QImage> snapshot, std::optional<std::string>& ending)
{
    // Success, cancellation and a standard exception each set the text, so a test can wait for it
    // to have a value.
    try {
        co_await std::move(snapshot);
        ending = "picture";
    } catch (const Cancelled&) {
        ending = "cancelled";
    } catch (const std::exception& error) {
        ending = error.what();
    }
}

TEST_F(WebViewTest, ASnapshotWhoseWindowGoesEndsCancelled)
{
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    QTest::qWait(100);
    std::optional<std::string> ending;
    auto watching = noteEnd(view_->snapshot(0, {}), ending);
    // The task started running when it was created, so the snapshot is pending when its window
    // goes.
    window_.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ending.has_value(); }, 5000)) << "the snapshot never ended";
    EXPECT_EQ(*ending, "cancelled");
    // Shown again, the view still gives pictures.
    window_ = std::make_unique<WebWindow>(*view_, QSize(320, 200));
    QTest::qWait(100);
    EXPECT_FALSE(test::awaitResult(view_->snapshot(0, {})).isNull());
}

TEST_F(WebViewTest, RendersAtItsOwnPixelScale)
{
    open(setupServing(fixturePage));
    view_->setPixelScale(2);
    loadAndWait(QUrl("vudova://first"));
    EXPECT_EQ(
        call(WebWorld::page, "return [window.devicePixelRatio, innerWidth, innerHeight];"), Json::array({2, 320, 200}));
    // The scale holds on another host too.
    loadAndWait(QUrl("vudova://second"));
    EXPECT_EQ(
        call(WebWorld::page, "return [window.devicePixelRatio, innerWidth, innerHeight];"), Json::array({2, 320, 200}));
    QTest::qWait(100);
    const double ratio = window_->window().effectiveDevicePixelRatio();
    // Both scales multiply: 320 * 2 = 640, and at a window ratio of 1.5 the picture is 960 wide.
    EXPECT_EQ(test::awaitResult(view_->snapshot(0, {})).size(), QSize(qRound(640 * ratio), qRound(400 * ratio)));
    EXPECT_EQ(view_->item()->size(), QSizeF(320, 200));
}

// The virtual display runs give the renderer they expect: software over its processor-rasterized OpenGL, or the
// OpenGL one when QSG_RHI_BACKEND asks for it.
TEST_F(WebViewTest, SnapshotWindowsDrawWithTheExpectedSceneGraph)
{
    const QByteArray expected = qgetenv("KESTRAVA_EXPECT_SCENE_GRAPH");
    if (expected.isEmpty())
        GTEST_SKIP() << "the scene graph is only known on the test's own virtual display";
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    QTest::qWait(100);
    // Taking a picture first makes sure that the window has drawn before its renderer is asked
    // for.
    ASSERT_FALSE(test::awaitResult(view_->snapshot(0, {})).isNull());
    const auto api = window_->window().rendererInterface()->graphicsApi();
    EXPECT_EQ(api, expected == "software" ? QSGRendererInterface::Software : QSGRendererInterface::OpenGL);
}

TEST_F(WebViewTest, NeverLoadsAFileAddress)
{
    const test::TempDir dir;
    // The file exists, so the failure comes from the block and not from a missing file.
    const QString secret = dir.write(QStringLiteral("secret.html"), "<!doctype html><p id=\"text\">private</p>");
    open(setupServing(fixturePage));
    loadAndWait(QUrl::fromLocalFile(secret));
    ASSERT_THAT(kinds(), ElementsAre(Kind::started, Kind::failed));
    EXPECT_THAT(seen_.back().message.toStdString(), HasSubstr("BLOCKED"));
    EXPECT_EQ(call(WebWorld::page, "return document.getElementById('text') === null;"), Json(true));
}

TEST_F(WebViewTest, ProgramPagesReachNeitherFilesNorTheNetwork)
{
    const test::TempDir dir;
    const QString file = dir.write(QStringLiteral("notes.txt"), "private");
    test::FakeHttpServer server;
    // The server allows any origin, so a refusal cannot be put down to its missing permission.
    server.on("GET", "/notes",
        test::FakeResponse{200, "remote", "text/plain", {{"Access-Control-Allow-Origin", "*"}}, {}, {}});
    open(setupServing(fixturePage));
    loadAndWait(QUrl("vudova://sample"));
    // The text read, or "refused".
    const QString fetch = QStringLiteral(
        "try { return await (await fetch(address)).text(); } catch (x) { return 'refused'; }");
    for (const QString& address : {QUrl::fromLocalFile(file).toString(), QString::fromStdString(server.baseUrl() + "/notes")}) {
        Json arguments = {{"address", address.toStdString()}};
        EXPECT_EQ(call(WebWorld::page, fetch, arguments), Json("refused")) << address.toStdString();
    }
    // No request arrived, so the fetch was stopped before it was sent and not merely denied its
    // answer.
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
