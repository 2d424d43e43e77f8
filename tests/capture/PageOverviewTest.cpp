/*
 * Checks reading an overview of a loaded web page and framing one of its sections, with pages
 * served by a local fake server. load() must finish before overview(), and frameSection() looks
 * labels up in what the last overview() found on that page. The timed tests swap the system clock
 * for a virtual one that timers push forward, so the pauses between repeated reads can be checked
 * to 10 ms without spending them in real time.
 */
#include "EngineHarness.h"

#include "base/Cancelled.h"
#include "capture/EngineError.h"
#include "fakes/FakeHttpServer.h"

#include <QFile>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace kestrava;
using testing::ElementsAre;

namespace {

class PageOverviewTest : public test::EngineHarness {
protected:
    // The clock is passed on by reference, so whoever supplies one must keep it alive longer than
    // this fixture.
    explicit PageOverviewTest(Clock& clock = Clock::system())
        : EngineHarness(clock)
    {
    }

    void SetUp() override
    {
        server.on("GET", "/outline", test::FakeResponse::bytes(test::pageFixture("outline.html"), "text/html"));
        server.on("GET", "/late", test::FakeResponse::bytes(test::pageFixture("late.html"), "text/html"));
    }

    QUrl at(const char* path) const { return QUrl(QString::fromStdString(server.baseUrl() + path)); }

    // Finds the first exact match and points into `overview`, so the result must not outlive it;
    // nullptr when the label is missing.
    static const PageOverview::Section* section(const PageOverview& overview, const QString& label)
    {
        for (const auto& s : overview.sections)
            if (s.label == label)
                return &s;
        return nullptr;
    }

    test::FakeHttpServer server;
};

TEST_F(PageOverviewTest, ReadsSectionsByRoleWithCapsSkipsAndCleanLabels)
{
    load(at("/outline"));
    const PageOverview overview = test::awaitResult(engine.overview({}));
    EXPECT_EQ(overview.title, QString::fromUtf8("Velvet · Analytics for teams"));
    EXPECT_EQ(overview.summary, QString::fromUtf8("Analytics for teams. Contact …"));

    struct Expected {
        const char* role;
        const char* label;
    };
    // Twelve headings of thirteen, then the other roles with their own caps.
    const std::vector<Expected> expected = {
        {"heading", "Velvet analytics"},
        {"heading", "Reach us at … or … today"},
        {"heading", "Key … here"},
        {"heading", R"(He said "it's" </script><script>window.hit = 1</script>)"},
        {"heading", "Many spaces here"},
        {"heading", "Role heading"},
        {"heading", "Step one"},
        {"heading", "Step two"},
        {"heading", "Step three"},
        {"heading", "Step four"},
        {"heading", "Step five"},
        {"heading", "Step six"},
        {"visual", "Dashboard preview"},
        {"visual", "Labelled picture"},
        {"visual", "Product tour video"},
        {"action", "Sign in with email"},
        {"action", "Pricing"},
        {"action", "Start free trial"},
        {"action", "Book a demo"},
        {"action", "Extra one"},
        {"action", "Extra two"},
        {"text", "Velvet turns raw events into answers."},
        {"text", "First paragraph"},
        {"text", "Second paragraph"},
        {"text", "Third paragraph"},
    };
    ASSERT_EQ(overview.sections.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(overview.sections[i].index, static_cast<int>(i));
        EXPECT_EQ(overview.sections[i].role, QString::fromUtf8(expected[i].role));
        EXPECT_EQ(overview.sections[i].label, QString::fromUtf8(expected[i].label));
        EXPECT_FALSE(overview.sections[i].spoken.has_value());
    }

    const auto* contact = section(overview, QString::fromUtf8("Reach us at … or … today"));
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->top,
        page("return Math.round(document.getElementById('contact').getBoundingClientRect().top + scrollY);"));
    EXPECT_GT(section(overview, "Third paragraph")->top, 810);

    // Tops are measured from the top of the document, whatever the scroll offset.
    page("window.scrollTo(0, 400);");
    // This is the second read of the same page, so the count of stored elements below also shows
    // that reads replace each other's entries and do not add up to 50.
    EXPECT_EQ(test::awaitResult(engine.overview({})), overview);

    // Each read leaves its elements in the program's world only; the page never ran the label.
    EXPECT_EQ(page("return globalThis.sceneNodes.size;", Json::object(), WebWorld::application), expected.size());
    EXPECT_EQ(page("return typeof globalThis.sceneNodes;"), "undefined");
    EXPECT_EQ(page("return typeof window.hit;"), "undefined");
}

TEST_F(PageOverviewTest, FramesTheSectionsOfTheLastRead)
{
    load(at("/outline"));
    const PageOverview overview = test::awaitResult(engine.overview({}));

    // Already between 10 % and 84 % of the view: answered where it is, as the box of the text the paragraph
    // shows, not of its block across the column.
    const QString contact = QString::fromUtf8("Reach us at … or … today");
    const Json before = page("const range = document.createRange();"
                             "range.selectNodeContents(document.getElementById('contact'));"
                             "const r = range.getBoundingClientRect();"
                             "return [r.x, r.y, r.width, r.height];");
    // The two widths must differ, or a box of the whole block would pass the check further down as
    // well.
    EXPECT_LT(before[2].get<double>(),
        page("return document.getElementById('contact').getBoundingClientRect().width;").get<double>());
    // Higher up than 10 % of the view, 81 px, the section would be out of place and need
    // scrolling.
    ASSERT_GT(before[1].get<double>(), 0.1 * 810);
    const auto framed = test::awaitResult(engine.frameSection(contact, {}));
    ASSERT_TRUE(framed.has_value());
    EXPECT_EQ(*framed, QRectF(before[0], before[1], before[2], before[3]));
    EXPECT_EQ(page("return window.scrollY;"), 0);

    // Far below: scrolled to the middle first. The label full of quotes reaches the page as data.
    for (const QString& label : {QString("Third paragraph"), overview.sections[3].label}) {
        SCOPED_TRACE(label.toStdString());
        const auto rect = test::awaitResult(engine.frameSection(label, {}));
        ASSERT_TRUE(rect.has_value());
        // The view is 810 px high, which allows 81 to 680.4 px; one pixel on either side absorbs
        // rounding.
        EXPECT_GE(rect->top(), 0.1 * 810 - 1);
        EXPECT_LE(rect->bottom(), 0.84 * 810 + 1);
    }
    EXPECT_GT(page("return window.scrollY;").get<double>(), 0);
    EXPECT_EQ(page("return typeof window.hit;", Json::object(), WebWorld::application), "undefined");

    // A label that the last read did not list gives no rectangle and no error.
    EXPECT_FALSE(test::awaitResult(engine.frameSection("Step seven", {})).has_value());
    load(at("/late"));
    // Pricing was a section of the previous page; after another page loads it can no longer be
    // framed.
    EXPECT_FALSE(test::awaitResult(engine.frameSection("Pricing", {})).has_value());
}

// Texts are cut at their limits between graphemes: never inside an emoji's surrogate pair, which made every
// read unreadable, nor between a letter and its accent or an emoji and its skin tone.
TEST_F(PageOverviewTest, CutsTextsBetweenGraphemes)
{
    // `units` UTF-16 units of short words, which the cleaning keeps.
    const auto words = [](qsizetype units) { return QStringLiteral("ab ").repeated(units / 3 + 1).left(units); };
    // Each text runs past its limit inside one grapheme. The h1 is 99 units plus a surrogate pair,
    // so a cut at 100 would halve the emoji; in the h2, 98 units, n and e make 100, and a cut
    // there would lose the accent. The thumb and its skin tone are two pairs after 118 units, and
    // a cut at 120 would part them.
    const QString page = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>") + words(118)
        + QString::fromUtf8("👍🏽</title><meta name=\"description\" content=\"") + words(339)
        + QString::fromUtf8("😀\"></head><body><main><h1>") + words(99) + QString::fromUtf8("😀</h1><h2>") + words(98)
        + QString::fromUtf8("ne\u0301</h2></main></body></html>");
    server.on("GET", "/cut", test::FakeResponse::bytes(page.toStdString(), "text/html"));
    load(at("/cut"));
    const PageOverview overview = test::awaitResult(engine.overview({}));
    EXPECT_EQ(overview.title, words(118));
    EXPECT_EQ(overview.summary, words(339));
    ASSERT_EQ(overview.sections.size(), 2u);
    // The text ends with its last whole grapheme, even when that is a trailing space, as here.
    EXPECT_EQ(overview.sections[0].label, words(99));
    EXPECT_EQ(overview.sections[1].label, words(98) + QLatin1Char('n'));
}

TEST_F(PageOverviewTest, ReadsAnInstalledDebianDocumentationPage)
{
    const QString path = QStringLiteral("/usr/share/doc/debian/FAQ/basic-defs.en.html");
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << "scripts/install-deps installs debian-faq";
    // The engine loads no file addresses: the installed page is served as a web page.
    server.on("GET", "/faq/basic-defs.en.html", test::FakeResponse::bytes(page.readAll().toStdString(), "text/html"));
    load(at("/faq/basic-defs.en.html"));
    const PageOverview overview = test::awaitResult(engine.overview({}));
    EXPECT_EQ(overview.title, "Chapter 1. Definitions and overview");
    ASSERT_FALSE(overview.sections.empty());
    EXPECT_EQ(overview.sections.front().role, "heading");
    std::set<QString> labels;
    for (std::size_t i = 0; i < overview.sections.size(); ++i) {
        const auto& s = overview.sections[i];
        EXPECT_EQ(s.index, static_cast<int>(i));
        // insert reports a repeat through `second`, so no label may occur twice; frameSection is
        // given nothing but the label to find a section.
        EXPECT_TRUE(labels.insert(s.label).second) << s.label.toStdString();
        EXPECT_GE(s.label.size(), 2);
        EXPECT_LE(s.label.size(), 100);
        EXPECT_GE(s.top, 0);
    }
    EXPECT_LE(overview.sections.size(), 28u);
}

// A base class and not a member of the fixture: bases are built in the order listed, so the clock
// exists before the engine harness receives it and is destroyed after it.
struct VirtualTime {
    VirtualClock virtualTime;
};

// The reads of a page that paints late, on virtual time that moves whenever the engine waits.
class TimedReadTest : public VirtualTime, public PageOverviewTest {
protected:
    TimedReadTest()
        : PageOverviewTest(virtualTime)
    {
        // While a page loads, time passes about as fast as real time.
        QObject::connect(&loadTicks, &QTimer::timeout, [this] {
            if (!afterRead)
                virtualTime.advance(0.01);
        });
        // This 10 ms timer moves time during loads; once drive() has set `afterRead`, tick() takes
        // over.
        loadTicks.start(10);
        QObject::connect(&ticks, &QTimer::timeout, [this] { tick(); });
        ticks.start(0);
    }

    // Runs overview(); `hook(n)` runs once the n-th read came back without sections and the
    // engine waits again. The times of those waits go to `readTimes`.
    PageOverview drive(std::function<void(int)> hook, std::stop_token token = {})
    {
        afterRead = std::move(hook);
        waits = 0;
        waiting = false;
        readTimes.clear();
        // Runs on a throw as well: the hook refers to locals of the test, and a leftover one would
        // keep the load timer from moving time.
        struct Reset {
            std::function<void(int)>& hook;
            ~Reset() { hook = nullptr; }
        } const reset{afterRead};
        return test::awaitResult(engine.overview(token));
    }

    std::vector<double> readTimes;

private:
    // Turns the engine's sleeps into steps of 1 ms and notices where one sleep ends and the next
    // begins. No sleeper means the engine is not waiting, which clears `waiting`, so the next
    // sleep counts as a new wait. The first wait comes before any read; the hook therefore starts
    // with the second and gets `waits - 1`, the number of reads done.
    void tick()
    {
        if (inHook || !afterRead)
            return;
        if (virtualTime.sleepers() == 0) {
            waiting = false;
            return;
        }
        if (!waiting) {
            waiting = true;
            if (waits++ > 0) {
                readTimes.push_back(virtualTime.now());
                // The hook may run scripts in the page, and timers can fire before it returns; the
                // flag then keeps tick() from entering again and moving time.
                inHook = true;
                afterRead(waits - 1);
                inHook = false;
            }
        }
        virtualTime.advance(0.001);
    }

    QTimer loadTicks;
    QTimer ticks;
    std::function<void(int)> afterRead;
    int waits = 0;
    bool waiting = false;
    bool inHook = false;
};

TEST_F(TimedReadTest, ReadsFiveTimesWhileThePageIsEmpty)
{
    struct Case {
        const char* name;
        int paintAfter; // 0: never
        bool untitled;
        std::vector<QString> labels; // empty with `failure` set: the read fails
        const char* failure;
        double endsAt;
    };
    // Reads come at 0.32, 0.74, 1.16, 1.58 and 2.00 s. Content painted after the second is found
    // by the third at 1.16 s; an empty page uses all five, and the title then decides between an
    // empty overview and an error.
    const std::vector<Case> cases = {
        {"content painted after the second read", 2, false, {"Painted late"}, nullptr, 1.16},
        {"a title and nothing else", 0, false, {}, nullptr, 2.0},
        {"neither title nor sections", 0, true, {}, "No readable content yet. Check the URL or open the site manually.",
            2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(at("/late"));
        const double start = virtualTime.now();
        const auto afterRead = [&](int read) {
            // The first read still sees the title, so the failure rests on what later reads find.
            if (read == 1 && c.untitled)
                page("document.title = '';");
            if (read == c.paintAfter)
                page("document.getElementById('content').innerHTML = '<h2>Painted late</h2><p>x</p>';");
        };
        if (c.failure) {
            try {
                drive(afterRead);
                ADD_FAILURE() << "the read succeeded";
            } catch (const EngineError& error) {
                EXPECT_EQ(error.kind(), EngineError::Kind::actionFailed);
                EXPECT_EQ(error.description(), QString::fromUtf8(c.failure));
            }
        } else {
            const PageOverview overview = drive(afterRead);
            EXPECT_EQ(overview.title, "Late");
            std::vector<QString> labels;
            for (const auto& s : overview.sections)
                labels.push_back(s.label);
            EXPECT_EQ(labels, c.labels);
        }
        EXPECT_NEAR(virtualTime.now() - start, c.endsAt, 0.01);
        // Waits of 0.42 s follow a first one of 0.32 s.
        for (std::size_t i = 0; i < readTimes.size(); ++i)
            EXPECT_NEAR(readTimes[i] - start, 0.32 + 0.42 * static_cast<double>(i), 0.01);
    }
}

TEST_F(TimedReadTest, ACancelledReadEndsDuringItsWait)
{
    load(at("/late"));
    std::stop_source stop;
    // The hook runs at the start of the wait after the first read; a single recorded time shows
    // that no further wait followed.
    EXPECT_THROW(drive([&](int) { stop.request_stop(); }, stop.get_token()), Cancelled);
    EXPECT_EQ(readTimes.size(), 1u);
}

} // namespace
