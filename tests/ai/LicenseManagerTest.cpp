/*
 * Follows a hosted session through its life: sign-in by device code, the polling for a token,
 * keeping it in the keyring, fetching the account, and every way the session ends. Each test
 * builds a LicenseManager from setup(), which ties it to an in-memory keyring, a virtual clock and
 * a list in place of the browser, while the service is a fake answering on its own thread. Replies
 * need the event loop, so tests wait with until(), and polling moves only when the clock is
 * advanced. Several tests check that nothing arrives after a stop, by advancing the clock and then
 * waiting in real time.
 */
#include "ai/LicenseManager.h"

#include "AITesting.h"
#include "ai/HostedService.h"
#include "fakes/HostedServiceFake.h"
#include "fakes/WireText.h"
#include "platform/secrets/MemorySecretStore.h"

#include <QTest>
#include <QUrlQuery>
#include <QWindow>
#include <QtGui/qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace Qt::StringLiterals;
using Fake = test::HostedServiceFake;

namespace {

// The fixture owns what the managers point to. Each manager is a local of its test and is gone
// before the clock and the list of opened addresses are.
class LicenseManagerTest : public testing::Test {
protected:
    LicenseManager::Setup setup(bool isolated = false)
    {
        LicenseManager::Setup made;
        made.secrets = store;
        made.clock = &clock;
        // Addresses are noted instead of opened, so a test can compare what the browser would have
        // been given.
        made.openUrl = [this](const QUrl& url) { opened.push_back(url); };
        made.isolated = isolated;
        return made;
    }

    // Turns the event loop until `done` holds (the fake answers on its own thread).
    static bool until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10'000); }

    std::size_t requests(const char* path) const { return fake.requests(path).size(); }

    // Lets the sign-in's 2-second wait pass and waits for the exchange it is followed by.
    bool poll(LicenseManager& license)
    {
        // The count is taken before the clock moves, so a quick request cannot slip by unseen. The
        // clock may move only once the sign-in is asleep on it; time that passes earlier would not
        // count towards the wait.
        const std::size_t before = requests("device/exchange");
        if (!until([&] { return clock.sleepers() == 1; }))
            return false;
        clock.advance(LicenseManager::pollInterval);
        // After the request the sign-in either sleeps again or has ended. Waiting for one of the
        // two means its reply has been dealt with, and the next poll can start from a settled
        // state.
        return until([&] { return requests("device/exchange") > before; })
            && until([&] { return clock.sleepers() == 1 || !license.busy(); });
    }

    // Asks the store itself rather than the manager, and gives nothing both when the item is
    // absent and when the store cannot be read.
    std::optional<QString> stored()
    {
        return store->lookup(LicenseManager::sessionItem).status == SecretLookup::Status::found
            ? std::optional(store->lookup(LicenseManager::sessionItem).text)
            : std::nullopt;
    }

    Fake fake;
    std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
    VirtualClock clock;
    std::vector<QUrl> opened;
};

TEST_F(LicenseManagerTest, SignsInByDeviceCodeAndFetchesTheAccount)
{
    LicenseManager license(setup());
    EXPECT_FALSE(license.token());
    int busyChanges = 0;
    QObject::connect(&license, &LicenseManager::busyChanged, [&] { ++busyChanges; });

    // The call returns before the service has answered: busy is set at once, but the code appears
    // only after the event loop has run.
    license.connect();
    EXPECT_TRUE(license.busy());
    EXPECT_FALSE(license.code());
    license.connect(); // one sign-in at a time
    ASSERT_TRUE(until([&] { return license.code().has_value(); }));
    EXPECT_EQ(*license.code(), QString::fromUtf8(Fake::pairCode));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], license.pairingURL());
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(u"pair"_s), QString::fromUtf8(Fake::pairCode));
    EXPECT_EQ(requests("device"), 1u);
    EXPECT_FALSE(fake.requests("device")[0].hasHeader("authorization"));
    EXPECT_EQ(fake.lastBody("device"), nlohmann::json::object());

    // The clock stands still while the test waits, so the difference checked below is the time the
    // sign-in asked for: one wait of 2 seconds.
    const double shown = clock.now();
    ASSERT_TRUE(poll(license));
    // The sign-in ends before the account fetch begins, so a busy flag that is off does not yet
    // mean the details are there. Both are awaited.
    ASSERT_TRUE(until([&] { return license.details().has_value() && !license.busy(); }));
    EXPECT_EQ(clock.now() - shown, 2);
    EXPECT_EQ(license.token(), QString::fromUtf8(Fake::issuedToken));
    EXPECT_EQ(stored(), QString::fromUtf8(Fake::issuedToken));
    EXPECT_FALSE(license.code());
    EXPECT_FALSE(license.error());
    EXPECT_EQ(license.details()->account, u"ada@example.com"_s);
    EXPECT_EQ(license.details()->remaining(), 47);
    EXPECT_EQ(requests("device/exchange"), 1u);
    EXPECT_EQ(fake.lastBody("device/exchange"), nlohmann::json({{"secret", Fake::pairSecret}}));
    EXPECT_FALSE(fake.requests("device/exchange")[0].hasHeader("authorization"));
    // The account is fetched once without being asked for, and already with the token just issued.
    ASSERT_EQ(requests("me"), 1u);
    EXPECT_EQ(fake.requests("me")[0].header("authorization"), std::string("Bearer ") + Fake::issuedToken);
    EXPECT_EQ(busyChanges, 4); // sign-in on and off, the fetch on and off

    license.connect(); // signed in: nothing to do
    EXPECT_FALSE(license.busy());
    EXPECT_EQ(requests("device"), 1u);
}

TEST_F(LicenseManagerTest, ExpiresAfterThreeHundredSixtyPolls)
{
    // More polls than the manager will make, so the code is never confirmed and the limit ends the
    // sign-in.
    fake.confirmAfter(1000);
    LicenseManager license(setup());
    license.connect();
    ASSERT_TRUE(until([&] { return license.code().has_value(); }));
    const double shown = clock.now();
    // The last turn also satisfies poll(), which accepts a sign-in that has ended in place of one
    // that sleeps again.
    for (int i = 0; i < LicenseManager::maxPolls; ++i)
        ASSERT_TRUE(poll(license)) << "poll " << i;
    ASSERT_TRUE(until([&] { return !license.busy(); }));
    EXPECT_EQ(license.error(), u"Connection expired. Start again."_s);
    // One exchange for each wait: 360 polls of 2 seconds make the 720 seconds checked next.
    EXPECT_EQ(requests("device/exchange"), 360u);
    EXPECT_EQ(clock.now() - shown, 720);
    EXPECT_FALSE(license.code());
    EXPECT_FALSE(license.token());
    // No wait is left behind on the clock after the sign-in gives up.
    EXPECT_EQ(clock.sleepers(), 0u);
}

TEST_F(LicenseManagerTest, SigningOutOrCancellingStopsASignInThatIsStillPolling)
{
    enum class Stop { signOutWhileWaiting, cancelWhileWaiting, signOutWhileTheTokenArrives };
    // The fake is shared by the three turns and keeps counting, so requests are compared with the
    // count taken at the start of each turn.
    for (const Stop stop : {Stop::signOutWhileWaiting, Stop::cancelWhileWaiting, Stop::signOutWhileTheTokenArrives}) {
        SCOPED_TRACE(static_cast<int>(stop));
        fake.confirmAfter(2);
        const std::size_t before = requests("device/exchange");
        LicenseManager license(setup());
        license.connect();
        ASSERT_TRUE(until([&] { return license.code().has_value(); }));
        ASSERT_TRUE(poll(license)); // not confirmed yet
        ASSERT_TRUE(until([&] { return clock.sleepers() == 1; }));
        if (stop == Stop::signOutWhileTheTokenArrives) {
            auto late = test::FakeResponse::json(nlohmann::json({{"token", "kst_late_token"}}).dump());
            // The delay holds the token back long enough for the sign-out to happen between the
            // request and its reply.
            late.delay = std::chrono::milliseconds(300);
            fake.answer("device/exchange", late);
            clock.advance(LicenseManager::pollInterval);
            // Waits until the service has the request. Signing out any earlier would test the
            // plain wait again instead of a reply on its way.
            ASSERT_TRUE(until([&] { return requests("device/exchange") == before + 2; }));
        }
        if (stop == Stop::cancelWhileWaiting)
            license.cancel();
        else
            license.signOut();
        // Checked before the event loop runs again: stopping takes effect within the call itself.
        EXPECT_FALSE(license.busy());
        EXPECT_FALSE(license.code());
        // Time for ten more polls goes by, and the real wait of 400 ms is longer than the 300 ms
        // delay, so a late token has had its chance to arrive and must have been ignored.
        clock.advance(10 * LicenseManager::pollInterval);
        QTest::qWait(400);
        // One exchange from the poll above, and a second only where the test itself let the
        // request go out.
        EXPECT_EQ(requests("device/exchange"), before + (stop == Stop::signOutWhileTheTokenArrives ? 2 : 1));
        EXPECT_FALSE(license.token());
        EXPECT_FALSE(stored());
        EXPECT_FALSE(license.error());
        EXPECT_FALSE(license.busy());
        EXPECT_EQ(requests("me"), 0u);
        fake.answer("device/exchange", test::FakeResponse::json("{}")); // back to a plain "not yet"
    }
}

// A sign-in that is still polling, or was stopped, when its session goes has unwound by the time the session is
// gone: nothing of it waits on the clock any more, nor asks the service again.
TEST_F(LicenseManagerTest, ASignInLeftPollingEndsWithItsSession)
{
    enum class End { left, cancelled, signedOut };
    for (const End end : {End::left, End::cancelled, End::signedOut}) {
        SCOPED_TRACE(static_cast<int>(end));
        fake.confirmAfter(1000);
        const std::size_t before = requests("device/exchange");
        {
            // The inner block ends the manager's life while its sign-in still sleeps on the clock
            // or has just been stopped.
            LicenseManager license(setup());
            license.connect();
            ASSERT_TRUE(until([&] { return license.code().has_value(); }));
            ASSERT_TRUE(poll(license));
            ASSERT_TRUE(until([&] { return clock.sleepers() == 1; }));
            if (end == End::cancelled)
                license.cancel();
            else if (end == End::signedOut)
                license.signOut();
        }
        // Read straight after the block, with no event loop in between: the destructor must have
        // finished the waiting itself, since a sleeper left over would refer to a manager that is
        // gone.
        EXPECT_EQ(clock.sleepers(), 0u);
        // Would wake a wait that had been left on the clock, and the pause afterwards gives its
        // request time to show up.
        clock.advance(10 * LicenseManager::pollInterval);
        QTest::qWait(200);
        EXPECT_EQ(requests("device/exchange"), before + 1);
    }
}

// Counts the keys pressed in a window.
class KeyCount : public QObject {
public:
    int pressed = 0;

protected:
    // Returning false lets the event go on to the window; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++pressed;
        return false;
    }
};

// While a session waits for its sign-in to unwind, a key the user presses stays queued for the program's own loop.
TEST_F(LicenseManagerTest, EndingASessionDeliversNoUserInputWhileItWaits)
{
    QWindow window;
    window.show();
    KeyCount keys;
    window.installEventFilter(&keys);
    fake.confirmAfter(1000);
    {
        LicenseManager license(setup());
        license.connect();
        ASSERT_TRUE(until([&] { return license.code().has_value(); }));
        // One poll leaves the sign-in asleep, so the destructor below has something to unwind and
        // has to wait for it.
        ASSERT_TRUE(poll(license));
        ASSERT_TRUE(until([&] { return clock.sleepers() == 1; }));
        // Asynchronous delivery puts the key in the window system queue instead of handing it over
        // now. It would be delivered during the destructor if that ran a loop that takes user
        // input.
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            &window, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    }
    EXPECT_EQ(keys.pressed, 0);
    // Delivers the queue by hand. The count of 1 shows that the key was held back and not lost.
    QWindowSystemInterface::flushWindowSystemEvents();
    EXPECT_EQ(keys.pressed, 1) << "the key stays queued for the program's own loop";
}

TEST_F(LicenseManagerTest, NeverKeepsATokenTheKeyringRefused)
{
    // The keyring refuses to store, but the service still issues a token. A session that could not
    // be kept must not be used.
    store->setAvailable(false);
    LicenseManager license(setup());
    license.connect();
    ASSERT_TRUE(until([&] { return license.code().has_value(); }));
    ASSERT_TRUE(poll(license));
    ASSERT_TRUE(until([&] { return !license.busy(); }));
    EXPECT_EQ(license.error(), u"Could not save your session in the keyring."_s);
    EXPECT_FALSE(license.token());
    EXPECT_FALSE(license.code());
    // The token is handed back to the service, and the request has already arrived by the time
    // busy goes off. No account is fetched with it.
    ASSERT_EQ(requests("logout"), 1u);
    EXPECT_EQ(fake.requests("logout")[0].header("authorization"), std::string("Bearer ") + Fake::issuedToken);
    EXPECT_EQ(requests("me"), 0u);
}

TEST_F(LicenseManagerTest, FailedCallsEndTheSignInWithTheirSentence)
{
    struct Case {
        const char* path;
        test::FakeResponse response;
        const char* error;
    };
    // Two cases for each step: a refusal whose own sentence is shown, and a reply that cannot be
    // read. The second device reply is valid JSON but has no secret, and without it there is
    // nothing to exchange.
    const std::vector<Case> cases = {
        {"device", Fake::error(400, "Device sign-in is paused."), "Device sign-in is paused."},
        {"device", test::FakeResponse::json(R"({"code":"X"})"), "Could not read the sign-in reply. Start again."},
        {"device/exchange", Fake::error(400, "Unknown device code."), "Unknown device code."},
        {"device/exchange", test::FakeResponse::bytes("<html>Bad gateway</html>", "text/html"),
            "Could not read the sign-in reply. Start again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fake.answer(c.path, c.response);
        LicenseManager license(setup());
        license.connect();
        // Failures of the exchange come only after the code is shown and the first wait has
        // passed, while a failing device call ends the sign-in before there is a code.
        if (std::string(c.path) == "device/exchange") {
            ASSERT_TRUE(until([&] { return license.code().has_value(); }));
            ASSERT_TRUE(poll(license));
        }
        ASSERT_TRUE(until([&] { return !license.busy(); }));
        EXPECT_EQ(license.error(), QString::fromUtf8(c.error));
        EXPECT_FALSE(license.code());
        EXPECT_FALSE(license.token());
        // Puts a working answer back, because the fake is shared and the next case may need this
        // step to succeed.
        fake.answer(c.path,
            c.path == std::string("device") ? test::FakeResponse::json(
                nlohmann::json({{"code", Fake::pairCode}, {"secret", Fake::pairSecret}}).dump())
                                            : test::FakeResponse::json("{}"));
    }
}

TEST_F(LicenseManagerTest, RefreshesTheAccountAndSignsOutOnA401)
{
    // Stored before the manager is made, which takes up the saved session when it is constructed.
    store->store(LicenseManager::sessionItem, QString::fromUtf8(Fake::token));
    fake.setAccount({{"account", "ada@example.com"}, {"used", 70}, {"limit", 50}, {"plan", "pro"},
        {"models", {{{"id", "m1"}, {"name", "Model one"}}}}});
    LicenseManager license(setup());
    EXPECT_EQ(license.token(), QString::fromUtf8(Fake::token));

    // The task runs up to its request before it is handed back, so busy is already set on the next
    // line.
    auto first = license.refresh();
    EXPECT_TRUE(license.busy());
    test::awaitResult(license.refresh()); // turned away while the first is in flight
    test::awaitResult(std::move(first));
    EXPECT_EQ(requests("me"), 1u);
    ASSERT_TRUE(license.details());
    // Using 70 out of 50 leaves 0 and not -20.
    EXPECT_EQ(license.details()->remaining(), 0);
    EXPECT_EQ(license.details()->models, (std::vector<AIModel>{{u"m1"_s, u"Model one"_s}}));

    // The reply lacks the usage and the models, so it cannot be read as an account. That alone is
    // no reason to end the session.
    fake.answer("me", test::FakeResponse::json(R"({"account":"ada"})"));
    test::awaitResult(license.refresh());
    EXPECT_EQ(license.error(), u"Could not read your account details. Try again later."_s);
    EXPECT_TRUE(license.details()); // a reply that does not decode keeps the account
    EXPECT_TRUE(license.token());

    fake.revoke(Fake::token);
    fake.answer("me", Fake::error(401, "Sign in again."));
    // A 401 is different from an unreadable reply: the token, the account and the stored item all
    // go, and the reason stays as the error.
    test::awaitResult(license.refresh());
    EXPECT_EQ(license.error(), u"Sign in to Kestrava to use a hosted model."_s);
    EXPECT_FALSE(license.token());
    EXPECT_FALSE(license.details());
    EXPECT_FALSE(stored());
    EXPECT_FALSE(license.busy());

    test::awaitResult(license.refresh()); // signed out: no call
    // The three are the first refresh, the unreadable reply and the 401. Neither the refresh
    // turned away nor the one after signing out sent anything.
    EXPECT_EQ(requests("me"), 3u);
}

TEST_F(LicenseManagerTest, A401OnAnyHostedCallEndsTheSessionSoThatSigningInWorksAgain)
{
    using Call = std::function<QCoro::Task<QByteArray>(QString)>;
    // These calls go to HostedService directly and not through the manager, which still has to
    // learn that its token was refused.
    const std::pair<const char*, Call> calls[] = {
        {"plan", [](QString token) { return HostedService::plan(R"({"scenario":"x"})", std::move(token), {}); }},
        {"video", [](QString token) { return HostedService::video(R"({"page":{}})", std::move(token), {}); }},
        {"direct-shots",
            [](QString token) {
                return HostedService::directShots(u"m"_s, std::nullopt, nlohmann::json::object(), std::move(token), {});
            }},
    };
    const std::string signedOut = "Sign in to Kestrava to use a hosted model.";
    for (const auto& [path, call] : calls) {
        SCOPED_TRACE(path);
        // The turn before revoked the token, so it is made valid again before a new session is
        // built on it.
        fake.allow(Fake::token);
        store->store(LicenseManager::sessionItem, QString::fromUtf8(Fake::token));
        LicenseManager license(setup());
        ASSERT_TRUE(license.token());

        // Refusals of other credentials leave the session alone.
        EXPECT_EQ(test::failureOf(call(u"kst_someone_else"_s)), signedOut);
        // The session token is passed here too, but the ticket is what was refused, so the 401
        // says nothing about the session.
        EXPECT_EQ(test::failureOf(HostedService::directShots(
                      u"m"_s, u"vt_expired"_s, nlohmann::json::object(), *license.token(), {})),
            signedOut);
        EXPECT_TRUE(license.token());

        fake.revoke(Fake::token);
        // Now the refused token is the session's own, and the manager signs out by the time the
        // call has failed.
        EXPECT_EQ(test::failureOf(call(*license.token())), signedOut);
        EXPECT_FALSE(license.token());
        EXPECT_FALSE(stored());
        EXPECT_EQ(license.error(), QString::fromStdString(signedOut));
        EXPECT_FALSE(license.busy());

        // connect() does nothing while a token is held, so a dead session that was kept would
        // block signing in again. The new code shows that it does not.
        license.connect();
        ASSERT_TRUE(until([&] { return license.code().has_value(); }));
        license.cancel();
    }
}

TEST_F(LicenseManagerTest, SignOutForgetsAtOnceAndTellsTheService)
{
    store->store(LicenseManager::sessionItem, QString::fromUtf8(Fake::token));
    auto slow = test::FakeResponse::json(R"({"account":"ada","used":1,"limit":2,"models":[]})");
    // Keeps the account reply on its way while the sign-out happens.
    slow.delay = std::chrono::milliseconds(200);
    fake.answer("me", slow);
    LicenseManager license(setup());
    auto inFlight = license.refresh();
    license.signOut();
    // Token, busy flag and stored item are checked before the event loop runs, so forgetting does
    // not depend on the service.
    EXPECT_FALSE(license.token());
    EXPECT_FALSE(license.busy());
    EXPECT_FALSE(stored());
    // The refresh is run to its end so that its reply has really come in before the details are
    // checked.
    test::awaitResult(std::move(inFlight));
    EXPECT_FALSE(license.details()); // the late reply lands nowhere
    ASSERT_TRUE(until([&] { return requests("logout") == 1; }));
    EXPECT_EQ(fake.requests("logout")[0].header("authorization"), std::string("Bearer ") + Fake::token);
    // Leaves time for the logout reply, which must not raise an error when the service accepts it.
    QTest::qWait(50);
    EXPECT_FALSE(license.error());

    // A logout the service refuses leaves the session signed out here with a notice.
    store->store(LicenseManager::sessionItem, u"kst_unknown"_s);
    LicenseManager other(setup());
    other.signOut();
    ASSERT_TRUE(until([&] { return other.error().has_value(); }));
    EXPECT_EQ(other.error(), u"Signed out locally. Disconnect all computers on the web to revoke the session."_s);
    EXPECT_FALSE(other.token());
}

TEST_F(LicenseManagerTest, SignOutTellsWhenTheKeyringKeptTheToken)
{
    store->store(LicenseManager::sessionItem, QString::fromUtf8(Fake::token));
    LicenseManager license(setup());
    // Closed only after the manager has read its token: the session is there, but its item cannot
    // be removed.
    store->setAvailable(false);
    license.signOut();
    EXPECT_FALSE(license.token());
    EXPECT_EQ(license.error(), u"Could not remove your session from the keyring."_s);
    ASSERT_TRUE(until([&] { return requests("logout") == 1; })); // the service still ends the session
    // The logout succeeds, and its reply must not wipe the notice that the token is still in the
    // keyring.
    QTest::qWait(50);
    EXPECT_EQ(license.error(), u"Could not remove your session from the keyring."_s);
    // Opened again so that the item can be read and shown to be there still.
    store->setAvailable(true);
    EXPECT_EQ(stored(), QString::fromUtf8(Fake::token));
}

TEST_F(LicenseManagerTest, IsolatedRunsNeverTouchTheKeyring)
{
    store->store(LicenseManager::sessionItem, u"kept"_s);
    const int lookups = store->lookups();
    {
        // The keyring does hold a token, but an isolated manager neither takes it up nor removes
        // it on sign-out.
        LicenseManager license(setup(true));
        EXPECT_FALSE(license.token());
        license.signOut();
    }
    {
        // An isolated run can still have a session, taken from this variable. It is set before the
        // manager is made and outlives it.
        test::ScopedEnvironment session("KESTRAVA_TEST_SESSION", Fake::token);
        LicenseManager license(setup(true));
        EXPECT_EQ(license.token(), QString::fromUtf8(Fake::token));
        license.signOut();
        EXPECT_FALSE(license.token());
        // Signing out of such a session still tells the service; only the keyring is left alone.
        ASSERT_TRUE(until([&] { return requests("logout") == 1; }));
    }
    // The count is compared first because stored() looks into the keyring itself.
    EXPECT_EQ(store->lookups(), lookups);
    EXPECT_EQ(stored(), u"kept"_s);
}

TEST_F(LicenseManagerTest, ThePairingAddressCarriesTheCodeAsOneQueryValue)
{
    test::ScopedEnvironment page("KESTRAVA_ACCOUNT_URL", "http://127.0.0.1:9/account");
    // Each reserved character here would change the address if left as it is: "&" would start a
    // second pair, "#" would cut off the rest as a fragment, and "%41" would come back as "A".
    const QString code = QString::fromUtf8("A&pair=B+C #é/%41");
    fake.answer("device",
        test::FakeResponse::json(nlohmann::json({{"code", code.toStdString()}, {"secret", Fake::pairSecret}}).dump()));
    LicenseManager license(setup());
    // Before a code has arrived, the address has the key without a value.
    EXPECT_EQ(license.pairingURL().toString(), u"http://127.0.0.1:9/account?pair"_s);
    license.connect();
    ASSERT_TRUE(until([&] { return license.code().has_value(); }));
    const QUrl url = license.pairingURL();
    const QUrlQuery query(url);
    // A single item means that the "&pair=" inside the code was not taken for another parameter.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 1);
    EXPECT_EQ(query.queryItemValue(u"pair"_s, QUrl::FullyDecoded), code);
    EXPECT_EQ(url.host(), u"127.0.0.1"_s);
    license.cancel();

    const std::pair<const char*, const char*> pages[] = {
        {"https://accounts.example/link", "https://accounts.example/link"},
        {"http://accounts.example/link", "https://kestrava.app/account"},
    };
    for (const auto& [setting, used] : pages) {
        test::ScopedEnvironment other("KESTRAVA_ACCOUNT_URL", setting);
        EXPECT_EQ(LicenseManager::accountPage(), QUrl(QString::fromUtf8(used)));
    }
}

} // namespace
