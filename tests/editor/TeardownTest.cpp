#include "ModelFixture.h"

#include "fakes/FakeHttpServer.h"
#include "base/Cancelled.h"
#include "model/VudovaHTTP.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using namespace std::chrono_literals;

namespace {

// Sets the flag when the coroutine frame that holds it is gone.
struct Unwound {
    std::shared_ptr<bool> flag;
    ~Unwound() { *flag = true; }
};

} // namespace

TEST(Teardown, DestroyingTheModelWaitsUntilItsTasksHaveUnwound)
{
    FakeHttpServer server;
    FakeResponse late = FakeResponse::json("{}");
    late.delay = 1500ms;
    server.on("GET", "/slow", late);
    const QUrl slow(QString::fromStdString(server.baseUrl() + "/slow"));

    struct Case {
        const char* name;
        bool network;
    };
    for (const Case item : {Case{"suspended in a network call", true}, Case{"suspended in a sleep", false}}) {
        SCOPED_TRACE(item.name);
        ModelFixture fixture;
        VirtualClock& clock = fixture.clock;
        const auto unwound = std::make_shared<bool>(false);
        fixture.engine->onLoad = [&clock, unwound, slow, network = item.network](
                                     std::stop_token token) -> QCoro::Task<void> {
            const Unwound mark{unwound};
            if (network) {
                HttpRequest request;
                request.url = slow;
                co_await VudovaHTTP::send(request, token);
            } else {
                co_await clock.sleep(60, token);
            }
        };
        const std::size_t asked = server.requests().size();
        fixture->loadProjectWebsite();
        for (int turn = 0; item.network && server.requests().size() == asked && turn < 10000; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(*unwound);

        fixture.model.reset();

        EXPECT_TRUE(*unwound);
    }
}

TEST(Teardown, WorkReplacedWhileItUnwindsIsStillWaitedFor)
{
    ModelFixture fixture;
    VirtualClock& clock = fixture.clock;
    const auto unwound = std::make_shared<bool>(false);
    // The first load takes a while to stop once the second has replaced it.
    fixture.engine->onLoad = [&clock, unwound, calls = std::make_shared<int>(0)](
                                 std::stop_token token) -> QCoro::Task<void> {
        const bool first = ++*calls == 1;
        const Unwound mark{first ? unwound : std::make_shared<bool>(false)};
        try {
            co_await clock.sleep(60, token);
        } catch (const Cancelled&) {
        }
        if (first)
            co_await QCoro::sleepFor(300ms);
    };
    fixture->loadProjectWebsite();
    fixture->loadProjectWebsite();
    QCoreApplication::processEvents();
    ASSERT_FALSE(*unwound);

    fixture.model.reset();

    EXPECT_TRUE(*unwound);
}

TEST(Teardown, ShutDownEndsStalledWorkWithinItsLimitAndStartsNoMore)
{
    FakeHttpServer server;
    FakeResponse stalled = FakeResponse::json("{}");
    stalled.delay = 3s;
    server.on("GET", "/stalled", stalled);
    const QUrl url(QString::fromStdString(server.baseUrl() + "/stalled"));
    ModelFixture fixture;
    VirtualClock& clock = fixture.clock;
    const auto network = std::make_shared<bool>(false);
    const auto sleeping = std::make_shared<bool>(false);
    fixture.engine->onLoad = [url, network](std::stop_token token) -> QCoro::Task<void> {
        const Unwound mark{network};
        HttpRequest request;
        request.url = url;
        co_await VudovaHTTP::send(request, token);
    };
    fixture->loadProjectWebsite();
    for (int turn = 0; server.requests().empty() && turn < 10000; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(server.requests().size(), 1u);
    fixture->startMusicTask(
        MusicOperation::composing, true, [&clock, sleeping](std::stop_token token) -> QCoro::Task<MusicTrack> {
            const Unwound mark{sleeping};
            co_await clock.sleep(600, token);
            co_return MusicTrack{{}, {}, Scratch::Media(QStringLiteral("/nowhere/bed.mp3")), {}};
        });
    ASSERT_TRUE(fixture->musicBusy());

    // Well before the server would answer.
    EXPECT_TRUE(fixture->shutDown(1s));
    EXPECT_TRUE(*network);
    EXPECT_TRUE(*sleeping);

    // Work asked for afterwards starts stopped: nothing more is sent.
    fixture->loadProjectWebsite();
    EXPECT_TRUE(fixture->shutDown(1s));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(Teardown, ShutDownGivesUpOnWorkThatIgnoresItsStopAtTheLimit)
{
    ModelFixture fixture;
    const auto unwound = std::make_shared<bool>(false);
    fixture.engine->onLoad = [unwound](std::stop_token) -> QCoro::Task<void> {
        const Unwound mark{unwound};
        co_await QCoro::sleepFor(1s);
    };
    fixture->loadProjectWebsite();
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(fixture->shutDown(200ms));
    EXPECT_LT(waited.elapsed(), 800);
    EXPECT_FALSE(*unwound);
    // The destructor still waits for it.
    fixture.model.reset();
    EXPECT_TRUE(*unwound);
}
