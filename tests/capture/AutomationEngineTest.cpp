/*
 * Runs the automation engine against real pages: the built-in sample page, fixtures from a local
 * fake server, and ports that refuse or stay silent. The base fixture records the load states the
 * engine reports and offers run, which plays a whole script, while page() runs JavaScript in the
 * shown page to look at the result. Below whole scripts, locate finds an element and leaves it as
 * window.__demo.current, and perform then acts on it, so the order of those two calls matters.
 * Later fixtures add a virtual clock, a page full of targets and a page that interferes with the
 * engine's calls.
 */
#include "EngineHarness.h"
#include "base/Cancelled.h"
#include "capture/BuiltInPages.h"
#include "capture/EngineError.h"
#include "capture/LoadFailure.h"
#include "fakes/FakeHttpServer.h"
#include "support/StepOf.h"

#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using namespace kestrava;
using testing::ElementsAre;

namespace {

using Kind = PageLoadState::Kind;

// Collects load states from construction on, so a test that cares about a later load alone clears
// states first.
class AutomationEngineTest : public test::EngineHarness {
protected:
    explicit AutomationEngineTest(Clock& clock = Clock::system())
        : EngineHarness(clock)
    {
        engine.setLoadStateHandler([this](const PageLoadState& state) { states.push_back(state); });
    }

    // Gives the id of the element that the last locate left behind, or an empty string when there
    // is none.
    QString currentId()
    {
        return QString::fromStdString(page("const c = window.__demo.current; return c ? c.id : '';"));
    }

    std::vector<Kind> kinds() const
    {
        std::vector<Kind> result;
        for (const auto& state : states)
            result.push_back(state.kind);
        return result;
    }

    // Plays the script to its end and blocks meanwhile, so the status handler can fill the
    // caller's vector by reference. With usingLoadedPage the page already shown is used and
    // Navigate does not load it again.
    RunResult run(DemoScript script, bool usingLoadedPage, std::vector<std::pair<QUuid, StepStatus>>& reports)
    {
        RecordingClock clock;
        clock.resume();
        StepStatusHandler onStatus
            = [&reports](const QUuid& id, const StepStatus& status) { reports.emplace_back(id, status); };
        return test::awaitResult(
            engine.run(std::move(script), QSizeF(1440, 810), clock, usingLoadedPage, std::move(onStatus), {}));
    }

    std::vector<PageLoadState> states;
};

TEST_F(AutomationEngineTest, PlaysTheSampleScriptOnTheBuiltInPage)
{
    DemoScript script;
    script.url = BuiltInPages::sampleURL();
    script.steps = {test::stepOf(StepAction::Navigate{}, 1), test::stepOf(StepAction::Click{"New Project"}, 1),
        test::stepOf(StepAction::Type{"Project name", "Q4 Launch"}, 1.6),
        test::stepOf(StepAction::Click{"Create project"}, 1),
        test::stepOf(StepAction::Zoom{1.8, QString("#revenue-chart")}, 1), test::stepOf(StepAction::Wait{1.5}, 0.5)};
    std::vector<std::pair<QUuid, StepStatus>> reports;
    const RunResult result = run(script, false, reports);

    // Each of the six steps reports twice.
    ASSERT_EQ(reports.size(), 12u);
    for (const auto& [id, status] : reports)
        EXPECT_NE(status.kind, StepStatus::Kind::failed) << status.message.toStdString();
    EXPECT_EQ(page("return document.title;"), "Velmora · Launch dashboard");
    // querySelector takes the first match, so the new project has to stand at the top of the list.
    EXPECT_EQ(page("const row = document.querySelector('#projects .project');"
                   "return [row.querySelector('.name').textContent, row.querySelector('.status').textContent,"
                   "document.getElementById('count').textContent, document.getElementById('summary').textContent,"
                   "document.getElementById('revenue').textContent, document.getElementById('delta').textContent];"),
        Json::array({"Q4 Launch", "New", "4", "You’re tracking 4 projects this quarter.", "$61,900", "+28.4%"}));
    // Three moves of two samples and three clicks after the starting sample.
    ASSERT_EQ(result.events.size(), 10u);
    // The script has two Click steps; the third click is the Type step clicking into its field.
    EXPECT_EQ(std::count_if(result.events.begin(), result.events.end(), [](auto& e) { return e.clicked; }), 3);
    // Steps with a target get a focus point: two clicks, the typing and the zoom, but not Navigate
    // or Wait.
    EXPECT_EQ(result.focus.size(), 4u);
    // Focus points are fractions of the page's size, not pixels, hence the bounds below 1.
    const QPointF chart = result.focus.at(script.steps[4].id);
    EXPECT_GT(chart.x(), 0.1);
    EXPECT_LT(chart.x(), 0.7);
    EXPECT_EQ(engine.events(), result.events);
    EXPECT_EQ(engine.loadState(), PageLoadState::loaded());
}

TEST_F(AutomationEngineTest, TheSamplePageKeepsItsBehaviour)
{
    load(BuiltInPages::captureURL());
    // locate makes the target current and click() acts on the current element, so the two must
    // stay in this order.
    const auto click = [this](const QString& target) {
        test::awaitResult(engine.locate(target, {}));
        test::awaitResult(engine.perform("click()", Json::object(), "no click", {}));
    };
    const auto type = [this](const QString& text) {
        for (const QChar ch : text) {
            Json arguments = Json::object();
            arguments["ch"] = QString(ch).toStdString();
            test::awaitResult(engine.perform("typeChar(ch)", arguments, "no typing", {}));
        }
    };
    const auto figures = [this] {
        return page("return [document.getElementById('revenue').textContent,"
                    "document.getElementById('delta').textContent, document.getElementById('count').textContent];");
    };
    click("New Project");
    EXPECT_EQ(page("return [document.activeElement.id, document.getElementById('new-project')"
                   ".getAttribute('aria-expanded')];"),
        Json::array({"project-name", "true"}));
    page("document.getElementById('project-name').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));");
    EXPECT_EQ(page("return document.getElementById('project-form').className;"), "");
    click("New Project");
    click("Create project"); // an empty name adds nothing
    EXPECT_EQ(figures(), Json::array({"$48,200", "+12.4%", "3"}));
    click("Project name");
    type("Alpha");
    click("Create project");
    click("New Project");
    click("Project name");
    type("Beta");
    click("Create project");
    // The first project already raised the revenue to $61,900, as in the test above; the second
    // changes the count alone.
    EXPECT_EQ(figures(), Json::array({"$61,900", "+28.4%", "5"}));
    EXPECT_EQ(
        page("return document.getElementById('summary').textContent;"), "You’re tracking 5 projects this quarter.");
    click("90D");
    EXPECT_EQ(figures(), Json::array({"$142,100", "+25.8%", "5"}));
    EXPECT_EQ(
        page("return [...document.querySelectorAll('.period button')].map((b) => b.getAttribute('aria-pressed'));"),
        Json::array({"false", "false", "true"}));
}

TEST_F(AutomationEngineTest, TheSamplePageHasThreeLayouts)
{
    load(BuiltInPages::sampleURL());
    // The computed gridTemplateColumns lists one width per column, so counting its parts gives the
    // number of columns.
    const auto layout = [this] {
        return page("const grid = getComputedStyle(document.querySelector('.grid'));"
                    "return [grid.gridTemplateColumns.split(' ').length, grid.columnGap,"
                    "getComputedStyle(document.querySelector('.account')).display];");
    };
    EXPECT_EQ(layout(), Json::array({2, "26px", "block"}));
    window.resize(QSize(1080, 1000));
    // Gives the resize time to reach the page and be laid out before it is measured.
    QTest::qWait(200);
    EXPECT_EQ(layout(), Json::array({2, "16px", "block"}));
    window.resize(QSize(450, 800));
    QTest::qWait(200);
    EXPECT_EQ(layout(), Json::array({1, "14px", "none"}));
}

TEST_F(AutomationEngineTest, EveryAddressOfTheSchemeShowsTheSamplePage)
{
    const SchemeReply reply = BuiltInPages::answer(QUrl("vudova://anything/at/all?x=1"));
    EXPECT_EQ(reply.mimeType, "text/html");
    EXPECT_EQ(reply.charset, "utf-8");
    EXPECT_EQ(reply.body, BuiltInPages::samplePage());
    for (const QUrl& url : {BuiltInPages::sampleURL(), BuiltInPages::captureURL(), QUrl("vudova://other/page")}) {
        SCOPED_TRACE(url.toString().toStdString());
        load(url);
        EXPECT_EQ(page("return [document.title, document.contentType, document.characterSet];"),
            Json::array({"Velmora · Launch dashboard", "text/html", "UTF-8"}));
    }
}

TEST_F(AutomationEngineTest, ReportsAPageThatCannotBeReachedInASentenceNamingTheHost)
{
    // Listening once and closing again yields a port number that was free a moment ago, so
    // connecting to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl refused(QString("http://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();
    // The top-level domain .invalid is reserved for names that do not exist, so the lookup fails.
    const std::vector<std::pair<QUrl, QString>> cases{
        {refused, "127.0.0.1 refused the connection."},
        {QUrl("http://nowhere.invalid/pricing"), "No server called nowhere.invalid could be found."},
    };
    for (const auto& [url, sentence] : cases) {
        SCOPED_TRACE(url.toString().toStdString());
        states.clear();
        try {
            load(url);
            FAIL() << "the load succeeded";
        } catch (const EngineError& error) {
            EXPECT_EQ(error.kind(), EngineError::Kind::loadFailed);
            EXPECT_EQ(error.detail(), sentence);
            EXPECT_EQ(error.description(), "The page did not load: " + sentence);
        }
        EXPECT_THAT(kinds(), ElementsAre(Kind::loading, Kind::failed));
        EXPECT_EQ(engine.loadState(), PageLoadState::failed(sentence));
    }
}

TEST(LoadFailure, TheCommonNetworkFailuresGetASentenceAndNoEngineCode)
{
    // Port, path and query are there to show that the sentences name the host alone.
    const QUrl url("https://shop.example.com:8443/cart?x=1");
    const std::vector<std::tuple<int, const char*, QString>> cases{
        {-105, "net::ERR_NAME_NOT_RESOLVED", "No server called shop.example.com could be found."},
        {-102, "net::ERR_CONNECTION_REFUSED", "shop.example.com refused the connection."},
        {-118, "net::ERR_CONNECTION_TIMED_OUT", "shop.example.com took too long to answer."},
        {-7, "net::ERR_TIMED_OUT", "shop.example.com took too long to answer."},
        {-106, "net::ERR_INTERNET_DISCONNECTED", "shop.example.com cannot be reached while this computer is offline."},
        {-200, "net::ERR_CERT_COMMON_NAME_INVALID", "The security certificate of shop.example.com is not valid."},
        {-201, "net::ERR_CERT_DATE_INVALID", "The security certificate of shop.example.com is not valid."},
        {-202, "net::ERR_CERT_AUTHORITY_INVALID", "The security certificate of shop.example.com is not valid."},
        {-101, "net::ERR_CONNECTION_RESET", "The connection to shop.example.com failed."},
        // A failure that is no network error keeps the engine's own sentence.
        {404, "Not Found", "Not Found"},
    };
    for (const auto& [code, engineMessage, sentence] : cases) {
        SCOPED_TRACE(engineMessage);
        EXPECT_EQ(LoadFailure::message(code, QString::fromUtf8(engineMessage), url), sentence);
    }
}

TEST_F(AutomationEngineTest, LoadingTheShownAddressAgainReloadsIt)
{
    load(BuiltInPages::sampleURL());
    // A global set by script dies with its document, so its absence later proves that the page was
    // really loaded anew.
    page("window.marker = 1;");
    load(BuiltInPages::sampleURL());
    EXPECT_EQ(page("return typeof window.marker;"), "undefined");
    EXPECT_THAT(kinds(), ElementsAre(Kind::loading, Kind::loaded, Kind::loading, Kind::loaded));
}

TEST_F(AutomationEngineTest, ANewerLoadReplacesOneInFlight)
{
    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // load() would wait for the outcome; going through the view starts the load and returns. The
    // pause after it lets the load get under way before it is replaced.
    engine.webView().load(QUrl(QString("http://127.0.0.1:%1/").arg(silent.serverPort())));
    QTest::qWait(200);
    load(BuiltInPages::sampleURL());
    // The replaced load reports neither a failure nor a second loading state.
    EXPECT_THAT(kinds(), ElementsAre(Kind::loading, Kind::loaded));
}

TEST_F(AutomationEngineTest, AClickThatFollowsALinkIsSeenAsALoad)
{
    test::FakeHttpServer server;
    server.on("GET", "/", test::FakeResponse::bytes(test::pageFixture("link.html"), "text/html"));
    auto next = test::FakeResponse::bytes(test::pageFixture("next.html"), "text/html");
    // The delay keeps the new page from arriving at once after the click, so the Hover step has to
    // wait out the pending load to find its target.
    next.delay = std::chrono::milliseconds(400);
    server.on("GET", "/next", next);
    load(QUrl(QString::fromStdString(server.baseUrl() + "/")));
    states.clear();

    DemoScript script;
    script.url = QUrl(QString::fromStdString(server.baseUrl() + "/"));
    script.steps = {test::stepOf(StepAction::Navigate{}, 0.5), test::stepOf(StepAction::Click{"Next page"}, 1),
        test::stepOf(StepAction::Hover{"Second page button"}, 1)};
    std::vector<std::pair<QUuid, StepStatus>> reports;
    // The page is already loaded, so the one loading and loaded pair checked below belongs to the
    // link.
    run(script, true, reports);
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports[5].second, StepStatus::done()) << reports[5].second.message.toStdString();
    EXPECT_THAT(kinds(), ElementsAre(Kind::loading, Kind::loaded));
    EXPECT_EQ(page("return document.title;"), "Second");
}

// Puts the engine on virtual time, so its 20 second limit can pass without a real wait.
class AutomationEngineTimeoutTest : public AutomationEngineTest {
protected:
    AutomationEngineTimeoutTest()
        : AutomationEngineTest(virtualTime)
    {
    }
    VirtualClock virtualTime;
};

TEST_F(AutomationEngineTimeoutTest, APageThatNeverAnswersTimesOutAfterTwentySeconds)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QTimer ticks;
    // A zero-interval timer fires again and again in the event loop that runs while load() waits,
    // so time moves on in steps of 0.01. Small steps keep the overshoot small enough for the 20.05
    // bound below.
    QObject::connect(&ticks, &QTimer::timeout, [this] { virtualTime.advance(0.01); });
    ticks.start(0);
    try {
        load(QUrl(QString("http://127.0.0.1:%1/").arg(silent.serverPort())));
        FAIL() << "the load finished";
    } catch (const EngineError& error) {
        EXPECT_EQ(error.kind(), EngineError::Kind::loadTimedOut);
        EXPECT_STREQ(error.what(), "The page took longer than 20 seconds to load.");
    }
    EXPECT_GT(virtualTime.now(), 20);
    EXPECT_LT(virtualTime.now(), 20.05);
    EXPECT_THAT(states,
        ElementsAre(PageLoadState::loading(), PageLoadState::failed("The page took longer than 20 seconds to load.")));
    EXPECT_FALSE(engine.isLoading());
}

// Serves one fixture page full of awkward targets and loads it before each test, so changes a test
// makes to the page do not reach the next.
class PageScriptTest : public AutomationEngineTest {
protected:
    void SetUp() override
    {
        server.on("GET", "/locate", test::FakeResponse::bytes(test::pageFixture("locate.html"), "text/html"));
        load(QUrl(QString::fromStdString(server.baseUrl() + "/locate")));
    }

    test::FakeHttpServer server;
};

TEST_F(PageScriptTest, FindsTargetsStageByStage)
{
    struct Case {
        QString target;
        QString found; // empty: nothing matches
    };
    // Rows follow the order of the matching stages: a selector first, then the special :focus
    // form, then exact, partial and loose label matches. A selector whose match is hidden does not
    // count, and the search goes on with labels.
    const std::vector<Case> cases = {
        {".dup", "first"}, // selector
        {"#ghost button", ""}, // the selector's match is hidden, and no label matches
        {"Ghost", ""}, // only hidden elements carry the text
        {":focus", "email"}, // first visible text field, hidden inputs skipped
        {"Email:focus", "email"}, // a label with :focus appended
        {"Your password", "pw"}, // exact, by its label element
        {"go to TOP", "toplink"}, // exact, by its title, any case
        {"settings", "gear"}, // partial, by its aria-label
        {"Subscribe", "subscribe"}, // partial, by its text
        {"nine dollars", "price"}, // loose: the innermost element with the words
        {"pricing plans", "pricing-plans"}, // loose: the id with dashes as spaces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // Clears the previous row's element; without this an empty id after a failed locate would
        // prove nothing.
        page("window.__demo.current = null;");
        if (c.found.isEmpty()) {
            try {
                test::awaitResult(engine.locate(c.target, {}));
                ADD_FAILURE() << "found " << currentId().toStdString();
            } catch (const EngineError& error) {
                EXPECT_EQ(error.description(),
                    QString::fromUtf8("No visible element matches “") + c.target + QString::fromUtf8("”."));
            }
            EXPECT_EQ(currentId(), "");
        } else {
            EXPECT_NO_THROW(test::awaitResult(engine.locate(c.target, {})));
            EXPECT_EQ(currentId(), c.found);
        }
    }
}

TEST_F(PageScriptTest, ScrollsATargetIntoViewBeforeAnswering)
{
    // This target is visible already, so the page must not scroll for it.
    const QRectF near = test::awaitResult(engine.locate("Save again", {}));
    EXPECT_EQ(page("return window.scrollY;"), 0);
    const QRectF far = test::awaitResult(engine.locate("Far below", {}));
    EXPECT_GT(page("return window.scrollY;").get<double>(), 1000);
    // The rectangle is measured after scrolling and relative to the window: it lies inside the 810
    // pixel height with 8 pixels to spare at top and bottom.
    EXPECT_GT(far.top(), 8);
    EXPECT_LT(far.bottom(), 810 - 8);
    EXPECT_GT(near.width(), 0);
}

TEST_F(PageScriptTest, ATargetNeverBecomesScript)
{
    // Holds quotes, a bracket, script tags and a trailing backslash, which could break out of a
    // string pasted into code or markup.
    const QString hostile = QString::fromUtf8(R"(x"]'); window.hit = 1; //</script><script>window.hit=2</script>\)");
    EXPECT_THROW(test::awaitResult(engine.locate(hostile, {})), EngineError);
    // The label travels as an argument and is set through textContent, so nothing parses it as
    // code or markup.
    page("const b = document.createElement('button'); b.id = 'odd'; b.textContent = label; document.body.prepend(b);",
        Json{{"label", hostile.toStdString()}});
    test::awaitResult(engine.locate(hostile, {}));
    EXPECT_EQ(currentId(), "odd");
    EXPECT_EQ(page("return typeof window.hit;"), "undefined");
}

TEST_F(PageScriptTest, RefusesActionsWithoutAnElementOrAField)
{
    // Returns the error's text, or performed when the action went through, so that both outcomes
    // compare as strings.
    const auto failure = [this](const QString& call, Json arguments, const QString& text) -> QString {
        try {
            test::awaitResult(engine.perform(call, std::move(arguments), text, {}));
        } catch (const EngineError& error) {
            return error.description();
        }
        return "performed";
    };
    // Nothing has been located on this fresh page, so hover and click have no element and typing
    // has no focused field. The error carries the caller's text unchanged. Scrolling needs neither
    // and succeeds.
    EXPECT_EQ(
        failure("hover()", Json::object(), "The hover could not be delivered."), "The hover could not be delivered.");
    EXPECT_EQ(
        failure("click()", Json::object(), "The click could not be delivered."), "The click could not be delivered.");
    EXPECT_EQ(failure("typeChar(ch)", Json{{"ch", "a"}}, "refused"), "refused");
    EXPECT_EQ(failure("scrollBy(dy)", Json{{"dy", 300}}, "not scrolled"), "performed");

    // Typing goes into the focused field, with the page's input events.
    page("window.inputs = 0; document.getElementById('email').addEventListener('input', () => window.inputs++);");
    // The click puts the focus into the field, where typeChar then writes.
    test::awaitResult(engine.locate("Email", {}));
    test::awaitResult(engine.perform("click()", Json::object(), "", {}));
    for (const char* ch : {"a", "@", "b"})
        test::awaitResult(engine.perform("typeChar(ch)", Json{{"ch", ch}}, "refused", {}));
    EXPECT_EQ(page("return [document.getElementById('email').value, window.inputs];"), Json::array({"a@b", 3}));
}

TEST_F(PageScriptTest, SnapshotsTheFirstInteractiveElements)
{
    // Texts are cut at 80 UTF-16 units between graphemes: half an emoji would make the snapshot unreadable JSON.
    page("const long = 'w'.repeat(79) + '\\u{1F600}'; const b = document.createElement('button');"
         "b.textContent = long; b.setAttribute('aria-label', long); document.body.appendChild(b);"
         "const i = document.createElement('input'); i.placeholder = long; document.body.appendChild(i);");
    // 200 more buttons push the page past the limit of 150 entries; the first is hidden but still
    // early enough to be listed.
    page("for (let i = 0; i < 200; i++) { const b = document.createElement('button');"
         "b.textContent = 'Extra ' + i; if (i === 0) b.style.display = 'none'; document.body.appendChild(b); }");
    const Json entries = Json::parse(test::awaitResult(engine.domSnapshot({})).toStdString());
    // The emoji takes units 80 and 81, so a cut at 80 would halve it; the whole emoji goes and 79
    // letters remain.
    const std::string cut(79, 'w');
    const auto button = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e["text"] == cut; });
    ASSERT_NE(button, entries.end());
    EXPECT_EQ((*button)["ariaLabel"], cut);
    EXPECT_NE(
        std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e["placeholder"] == cut; }), entries.end());
    ASSERT_EQ(entries.size(), 150u);
    EXPECT_EQ(entries[0]["id"], "e0");
    EXPECT_EQ(entries[0]["tag"], "button");
    EXPECT_EQ(entries[0]["text"], "Save");
    const auto email
        = std::find_if(entries.begin(), entries.end(), [](auto& e) { return e["placeholder"] == "Email address"; });
    ASSERT_NE(email, entries.end());
    EXPECT_EQ((*email)["text"], "");
    // Hidden elements are listed as well, with an empty rectangle as the sign that they cannot be
    // seen.
    const auto hidden = std::find_if(entries.begin(), entries.end(), [](auto& e) { return e["text"] == "Extra 0"; });
    ASSERT_NE(hidden, entries.end());
    EXPECT_EQ((*hidden)["rect"], Json::parse(R"({"x":0,"y":0,"width":0,"height":0})"));
}

TEST_F(PageScriptTest, FramesASectionThePageReaderLeft)
{
    // Stands in for the page reader, which leaves its sections in this map. The map lives in the
    // application world, apart from the page's own scripts, and the third node is never attached
    // to the document.
    page("globalThis.sceneNodes = new Map([['Plans', document.getElementById('pricing-plans')],"
         "['Bottom', document.getElementById('below')], ['Gone', document.createElement('div')]]);",
        Json::object(), WebWorld::application);
    const auto plans = test::awaitResult(engine.frameSection("Plans", {}));
    ASSERT_TRUE(plans.has_value());
    EXPECT_GT(plans->width(), 0);
    const auto bottom = test::awaitResult(engine.frameSection("Bottom", {}));
    ASSERT_TRUE(bottom.has_value());
    // The section has to fit between 10 and 84 percent of the 810 pixel height, about 81 to 680,
    // with one pixel allowed for rounding.
    EXPECT_GT(bottom->top(), 0.1 * 810 - 1);
    EXPECT_LT(bottom->bottom(), 0.84 * 810 + 1);
    // A detached node and an unknown name both give no rectangle instead of an error.
    EXPECT_FALSE(test::awaitResult(engine.frameSection("Gone", {})).has_value());
    EXPECT_FALSE(test::awaitResult(engine.frameSection("Missing", {})).has_value());
    // The page's own world cannot see the map.
    EXPECT_EQ(page("return typeof globalThis.sceneNodes;"), "undefined");
}

// A page that fires the argument request of the program's calls itself, all the time.
class FloodingPageTest : public AutomationEngineTest {
protected:
    void SetUp() override
    {
        std::string html = test::pageFixture("locate.html");
        // The 7 characters replaced are the closing body tag, which is put back after the script.
        html.replace(html.find("</body>"), 7, "<script>" + test::pageFixture("flood.js") + "</script></body>");
        server.on("GET", "/", test::FakeResponse::bytes(html, "text/html"));
        url = QUrl(QString::fromStdString(server.baseUrl() + "/"));
        load(url);
    }

    test::FakeHttpServer server;
    QUrl url;
};

TEST_F(FloodingPageTest, ZoomsWhilePageAsksForEveryCallsArguments)
{
    // Both names contain the word section, which the last check searches for in what the page
    // caught.
    page("globalThis.sceneNodes = new Map([['Plans section', document.getElementById('pricing-plans')],"
         "['Lower section', document.getElementById('below')]]);",
        Json::object(), WebWorld::application);
    DemoScript script;
    script.url = url;
    script.steps = {test::stepOf(StepAction::Navigate{}, 0.2),
        test::stepOf(StepAction::Zoom{1.8, QString("Plans section")}, 0.3),
        test::stepOf(StepAction::Click{"Subscribe"}, 0.3),
        test::stepOf(StepAction::Zoom{1.8, QString("Lower section")}, 0.3),
        test::stepOf(StepAction::Zoom{1.8, QString("Plans section")}, 0.3)};
    std::vector<std::pair<QUuid, StepStatus>> reports;
    // Runs on the loaded page, since a reload would discard the map set above.
    const RunResult result = run(script, true, reports);
    for (const auto& [id, status] : reports)
        EXPECT_NE(status.kind, StepStatus::Kind::failed) << status.message.toStdString();
    EXPECT_EQ(result.focus.size(), 4u);
    // Repeating the call many times gives the flooding script many chances to disturb one.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(test::awaitResult(engine.frameSection("Plans section", {})).has_value());

    // The page heard only its own world's arguments, each call's once.
    const Json caught = page("return window.caught.map((t) => JSON.parse(t));");
    // Without a catch the loop below would pass without checking anything.
    ASSERT_FALSE(caught.empty());
    std::set<int> ids;
    for (const Json& answer : caught) {
        // insert reports false for an id already seen, so a call answered twice fails here.
        EXPECT_TRUE(ids.insert(answer["id"].get<int>()).second) << answer.dump();
        // Section names are sent to the application world; finding one here would mean it had
        // reached the page.
        EXPECT_EQ(answer.dump().find("section"), std::string::npos) << answer.dump();
    }
}

} // namespace
