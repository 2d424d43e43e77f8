#include "ModelFixture.h"

#include "fakes/FakeHttpServer.h"
#include "base/Cancelled.h"
#include "model/VudovaHTTP.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>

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
