/*
 * Drives a web recording session from an address through loading, countdown and recording to the
 * hand-over, and checks what is logged, labelled and written on the way. Two kinds of waiting are
 * used: waitFor runs the Qt event loop against real time for page loads and encoding, while the
 * inherited advance and advanceUntil move on the time by which the countdown and the take are
 * measured. A test has to reach the recording phase before it tracks input. The inherited phases,
 * closes and handedOver hold what the session reported.
 */
#include "capture/WalkthroughSession.h"

#include "SessionHarness.h"
#include "base/AppInfo.h"
#include "capture/AutomationEngine.h"
#include "fakes/FakeHttpServer.h"
#include "model/Scratch.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaInfo.h"
#include "platform/web/WebWindow.h"
#include "support/AwaitResult.h"
#include "support/PageFixture.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kestrava;
using Phase = WalkthroughSession::Phase;

namespace {

class WalkthroughSessionTest : public test::SessionHarness {
protected:
    WalkthroughSessionTest()
        : SessionHarness(AppInfo::sampleURL().toString())
    {
    }

    // Lets real work (page loads, encoding) go on until `done` holds, at most 30 seconds.
    static bool waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        // Without WaitForMoreEvents the call returns once the queue is empty, so this loop polls
        // instead of sleeping. The 10 ms cap makes a busy queue come back to `done` as well.
        while (!done() && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Asks once more, so a condition met in the very last pass still counts. `done` is
        // therefore called again after it first held and has to give the same answer twice.
        return done();
    }

    // Returns void because the ASSERT macros need that. A failed one leaves just this helper, and
    // the calling test runs on, so look at the first failure reported.
    void loadSample()
    {
        session.choose();
        ASSERT_EQ(session.phase(), Phase{Phase::Kind::loading});
        ASSERT_TRUE(waitFor([this] { return session.phase() == Phase{Phase::Kind::ready}; }));
    }

    // Loads the sample page and counts down to recording.
    void startRecording()
    {
        loadSample();
        session.recordWeb();
        ASSERT_EQ(session.phase(), Phase::countdown(3));
        // The take begins once the page draws at its recording scale.
        ASSERT_TRUE(advanceUntil([this] { return session.phase() == Phase{Phase::Kind::recording}; }, 5));
    }

    // The window shows the web view of the session's engine, so it has to go before the base class
    // lets go of the session.
    ~WalkthroughSessionTest() override { window.reset(); }

    // The initializer reads `session`, which works because base classes are constructed before
    // members. The size is in page points: pointer positions in these tests use it, and the movie
    // comes out at twice it, 2880 by 1620.
    std::unique_ptr<WebWindow> window = std::make_unique<WebWindow>(session.engine().webView(), QSize(1440, 810));
};

} // namespace

// Slashes, colons and whitespace runs become one space, the ends are trimmed, and a title with
// nothing left gets the fallback name. The result is held to 96 characters as a reader counts
// them, not 96 UTF-16 units.
TEST(WalkthroughSessionName, CleansTheTitle)
{
    struct Case {
        QString title;
        QString name;
    };
    // The cut comes before the last trim: with 95 x and " yz", the 96th character is the space,
    // which is then dropped and leaves 95. The joined family takes 8 units (three pairs and two
    // joiners), so 96 of them keep 768 units.
    for (const Case& c : {Case{QStringLiteral("A/B: C"), QStringLiteral("A B C")},
             Case{QStringLiteral("  one\n\ttwo   three "), QStringLiteral("one two three")},
             Case{QStringLiteral(" / : \n "), QStringLiteral("Walkthrough")},
             Case{QString(), QStringLiteral("Walkthrough")}, Case{QString(100, QChar('x')), QString(96, QChar('x'))},
             Case{QString(95, QChar('x')) + QStringLiteral(" yz"), QString(95, QChar('x'))},
             // Emoji (surrogate pairs, a joined family) and combining marks count as one character each.
             Case{QString(95, QChar('x')) + QStringLiteral("\U0001F600\U0001F600"),
                 QString(95, QChar('x')) + QStringLiteral("\U0001F600")},
             Case{QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467").repeated(97),
                 QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467").repeated(96)},
             Case{QStringLiteral("e\u0301").repeated(100), QStringLiteral("e\u0301").repeated(96)}}) {
        EXPECT_EQ(WalkthroughSession::sourceName(c.title), c.name) << c.title.toStdString();
    }
}

TEST_F(WalkthroughSessionTest, ChoosingRefusesBadInput)
{
    // An address of blanks is refused within choose() itself, so the phase and the issue can be
    // read straight away and no load has begun.
    session.address = QStringLiteral("   ");
    session.choose();
    EXPECT_EQ(session.phase(), Phase{Phase::Kind::setup});
    EXPECT_EQ(session.issue(), QStringLiteral("Enter a website address or a localhost URL."));
    EXPECT_FALSE(session.engine().isLoading());

    // The microphone is refused in an isolated session without a stand-in file.
    session.address = AppInfo::sampleURL().toString();
    session.micEnabled = true;
    session.choose();
    // The answer about the microphone may come after choose() returns. Checking the phase before
    // authorizing() ends could pass on the old setup phase without proving a refusal.
    ASSERT_TRUE(waitFor([this] { return !session.authorizing(); }));
    EXPECT_EQ(session.phase(), Phase{Phase::Kind::setup});
    EXPECT_EQ(
        session.issue(), QString::fromUtf8(MicrophoneTake::Issue(MicrophoneTake::Issue::Case::permission).what()));

    // With no page ready, neither call may move the session out of setup.
    session.recordWeb();
    session.stop();
    EXPECT_EQ(session.phase(), Phase{Phase::Kind::setup});
}

TEST_F(WalkthroughSessionTest, WebTakeIsCountedDownTrackedAndHandedOver)
{
    test::TempDir dir;
    // Two seconds of a mono 330 Hz tone: 88200 samples at 44100 per second. It is longer than the
    // take on purpose of the check below, where the microphone lasts about 2 s and the movie 0.72
    // s.
    PcmBuffer tone{44100, 1, {}};
    for (int i = 0; i < 44100 * 2; ++i)
        tone.samples.push_back(static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 330 * i / 44100.0)));
    const QString fixture = dir.file(QStringLiteral("voice.m4a"));
    writeAudioFile(fixture, AudioFileKind::aac, tone, 96000);
    session.micEnabled = true;
    session.fixtureMic = QUrl::fromLocalFile(fixture);

    startRecording();
    EXPECT_EQ(session.host(), QStringLiteral("sample"));
    EXPECT_TRUE(session.showingBrowser());
    // The whole list is compared, so a skipped, repeated or extra phase fails. The first entry is
    // the phase before choose().
    const std::vector<Phase> countdown{Phase{}, Phase{Phase::Kind::loading}, Phase{Phase::Kind::ready},
        Phase::countdown(3), Phase::countdown(2), Phase::countdown(1), Phase{Phase::Kind::recording}};
    EXPECT_EQ(phases, countdown);

    session.track(QPointF(100, 100), false);
    advance(0.02);
    session.track(QPointF(101, 100), false); // under 1.2 points: dropped
    session.track(QPointF(101, 100), true); // a press is always logged
    advance(0.3);
    session.track(QPointF(151, 100), false); // after a rest: a hold sample first
    session.track(QPointF(std::nan(""), 3), false);
    // The four are the first move, the press, the hold sample and the move to 151. The one-point
    // move and the point with a NaN coordinate left nothing.
    ASSERT_EQ(session.events().size(), 4u);
    EXPECT_TRUE(session.events()[1].clicked);
    // The hold sample repeats the old position 0.045 s before the new one. The log thus shows the
    // pointer resting until just before it moves, not drifting through the 0.3 s pause.
    EXPECT_NEAR(session.events()[2].timestamp, session.events()[3].timestamp - 0.045, 1e-9);
    EXPECT_EQ(session.events()[2].cursorPoint, QPointF(101, 100));
    EXPECT_NEAR(session.elapsed(), 0.32, 0.081);

    // Brings the take to 0.02 + 0.3 + 0.4 = 0.72 s, the length expected of the source and the
    // movie below.
    advance(0.4);
    session.stop();
    EXPECT_EQ(session.phase(), Phase{Phase::Kind::processing});
    session.cancel(); // refused while processing
    ASSERT_TRUE(waitFor([this] { return closes > 0; })) << session.issue().value_or(QString()).toStdString();
    // A single close, from the hand-over, shows that the cancel() above added none.
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(handedOver);
    EXPECT_TRUE(session.isFinished());
    // The phase stays at processing after the hand-over; isFinished() is what tells a completed
    // session from a busy one.
    EXPECT_EQ(session.phase(), Phase{Phase::Kind::processing});
    EXPECT_NEAR(handedOver->sourceDuration, 0.72, 0.01);
    const Recording& take = handedOver->recording;
    EXPECT_EQ(take.events.size(), 4u);
    ASSERT_TRUE(take.microphone);
    EXPECT_NEAR(take.microphone->duration, 2, 0.05);
    EXPECT_FALSE(session.micIssue());
    const MediaInfo movie = probeMedia(take.rawURL.toLocalFile());
    ASSERT_TRUE(movie.video);
    EXPECT_EQ(movie.video->size, QSize(2880, 1620));
    EXPECT_NEAR(movie.duration, 0.72, 0.02);

    // The first picture is the whole page at the movie's scale, not the page of the screen's scale in a corner.
    FrameReader frames(take.pictureAsset());
    const std::optional<QImage> first = frames.frame(0);
    ASSERT_TRUE(first);
    // All three points lie beyond 1440 by 810. A page drawn at single scale would fill just that
    // corner and leave them without its light background.
    for (const QPoint at : {QPoint(2860, 1600), QPoint(2000, 1200), QPoint(1500, 900)})
        EXPECT_GT(qGray(first->pixel(at)), 200) << at.x() << "," << at.y() << " is the light page";
}

TEST_F(WalkthroughSessionTest, ASessionClosedWhileItsTakeIsFinishedLeavesNothingBehind)
{
    const QDir scratch(Scratch::directory());
    // Other tests may have left raw files here, so the end is compared with this listing rather
    // than with an empty folder.
    const QStringList before = scratch.entryList({QStringLiteral("raw-*")}, QDir::Files);
    startRecording();
    advance(1);
    session.stop();
    ASSERT_EQ(session.phase(), Phase{Phase::Kind::processing});

    // The picture in flight comes back after the session went; the take's end must not reach into it.
    window.reset();
    // `session` must not be used from here on, since its owner has let it go.
    owned.reset();
    advance(2);
    EXPECT_EQ(scratch.entryList({QStringLiteral("raw-*")}, QDir::Files), before);
}

TEST_F(WalkthroughSessionTest, ShortTakeFallsBackToSetup)
{
    startRecording();
    advance(0.3);
    session.stop();
    // Waits for either outcome of stop() to settle: a take of 0.3 s is refused, and the session
    // stays open for another try instead of closing.
    ASSERT_TRUE(waitFor([this] { return session.phase() == Phase{Phase::Kind::setup}; }));
    EXPECT_EQ(session.issue(), QStringLiteral("Record at least one second."));
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(session.isFinished());
}

TEST_F(WalkthroughSessionTest, CancelDuringCountdownStartsNothing)
{
    loadSample();
    session.recordWeb();
    advance(WalkthroughSession::tick());
    EXPECT_EQ(session.phase(), Phase::countdown(2));
    session.cancel();
    // The second cancel() must not report another close.
    session.cancel();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(handedOver);
    // Three ticks would carry a live countdown from 2 past 1 and into recording. The phase keeps
    // its last value, and no sleeper is left that could wake the countdown later.
    advance(WalkthroughSession::tick() * 3);
    EXPECT_EQ(session.phase(), Phase::countdown(2));
    EXPECT_EQ(wall.sleepers(), 0u);
}

// The parameter chooses the page: true adds the flooding script, false leaves the page quiet. Both
// must give the same labels.
class WalkthroughLabelsTest : public WalkthroughSessionTest, public testing::WithParamInterface<bool> { };

// Also on a page that keeps asking for the arguments of the program's calls.
TEST_P(WalkthroughLabelsTest, ClicksReadTheLabelsOfControlsButNeverPrivateFields)
{
    const std::string flood = GetParam() ? "<script>" + test::pageFixture("flood.js") + "</script>" : "";
    // Each control has its own row 100 px apart and 40 px high, so a click 20 px below a row's top
    // hits exactly one. The form's heading comes first in the markup but must not become the
    // opening label.
    const std::string page = R"(<!doctype html><html><body style="margin:0">
<style>.at { position: absolute; left: 0; width: 300px; height: 40px; margin: 0 }</style>
<form><h2 class="at" style="top: 700px">Inside a form</h2></form>
<h1 class="at" style="top: 0">Team settings</h1>
<button class="at" style="top: 100px">+  Add member</button>
<input class="at" style="top: 200px" type="password" placeholder="Secret word">
<input class="at" style="top: 300px" type="email" placeholder="Mail address">
<div contenteditable class="at" style="top: 400px"><input placeholder="Editable notes"></div>
<input class="at" style="top: 500px" placeholder="Search people" value="typed words">
<p class="at" style="top: 600px">Plain text</p>
)" + flood
        + "</body></html>";
    test::FakeHttpServer server;
    server.on("GET", "/", test::FakeResponse::bytes(page, "text/html"));
    session.address = QString::fromStdString(server.baseUrl() + "/");
    session.choose();
    ASSERT_TRUE(waitFor([this] { return session.phase() == Phase{Phase::Kind::ready}; }))
        << session.issue().value_or(QString()).toStdString();
    EXPECT_EQ(session.host(), QStringLiteral("127.0.0.1"));
    session.recordWeb();
    ASSERT_TRUE(advanceUntil([this] { return session.phase() == Phase{Phase::Kind::recording}; }, 5));

    std::vector<double> clicks;
    for (const double y : {120, 220, 320, 420, 520, 620}) {
        advance(0.2);
        session.track(QPointF(100, y), true);
        // Labels are keyed by the timestamp of their click. A press is always logged and comes
        // after any hold sample, so back() is the click just sent.
        clicks.push_back(session.events().back().timestamp);
    }
    ASSERT_TRUE(waitFor([this] { return session.labels().size() >= 3; }));
    advance(0.2); // lets any late reading arrive
    // Key 0 holds the page heading. The button loses its leading plus sign, and the search field
    // gives its placeholder, not the typed words. The password, the mail field, the input inside
    // editable content and the plain paragraph give no entry.
    const std::map<double, QString> expected{{0, QStringLiteral("Team settings")},
        {clicks[0], QStringLiteral("Add member")}, {clicks[4], QStringLiteral("Search people")}};
    EXPECT_EQ(session.labels(), expected);
    session.cancel();
}

INSTANTIATE_TEST_SUITE_P(Pages, WalkthroughLabelsTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Flooding" : "Quiet"; });

// A label is cut at 60 UTF-16 units between graphemes: never inside a family emoji, whose halves would lose it.
TEST_F(WalkthroughSessionTest, ALongLabelIsCutBetweenGraphemes)
{
    // Four surrogate pairs and three joiners make 11 units, so the heading has 6 + 5 * 11 = 61,
    // one above the limit. Cutting at 60 would split the fifth family, so it goes whole and 50
    // units remain.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    const QString heading = QStringLiteral("Teams ") + family.repeated(5);
    ASSERT_EQ(heading.size(), 61);
    // The response type names no charset, so the page declares utf-8 itself; otherwise the emoji
    // could be decoded as other characters.
    const QString page = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"></head><body><h1>")
        + heading + QStringLiteral("</h1></body></html>");
    test::FakeHttpServer server;
    server.on("GET", "/", test::FakeResponse::bytes(page.toStdString(), "text/html"));
    session.address = QString::fromStdString(server.baseUrl() + "/");
    session.choose();
    ASSERT_TRUE(waitFor([this] { return session.phase() == Phase{Phase::Kind::ready}; }))
        << session.issue().value_or(QString()).toStdString();
    session.recordWeb();
    ASSERT_TRUE(advanceUntil([this] { return session.phase() == Phase{Phase::Kind::recording}; }, 5));
    ASSERT_TRUE(waitFor([this] { return !session.labels().empty(); }));
    EXPECT_EQ(session.labels(), (std::map<double, QString>{{0, QStringLiteral("Teams ") + family.repeated(4)}}));
    session.cancel();
}

TEST_F(WalkthroughSessionTest, PointerEventsOverThePageAreLogged)
{
    startRecording();
    QQuickWindow& shown = window->window();
    // sendEvent delivers before it returns, so the log can be read right after a call.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button) {
        QMouseEvent event(type, at, at, button, type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
        QCoreApplication::sendEvent(&shown, &event);
    };
    send(QEvent::MouseMove, QPointF(200, 100), Qt::NoButton);
    advance(0.02);
    send(QEvent::MouseButtonPress, QPointF(200, 100), Qt::LeftButton);
    advance(0.02);
    send(QEvent::MouseButtonPress, QPointF(2000, 100), Qt::LeftButton); // outside the page
    send(QEvent::MouseButtonPress, QPointF(300, 400), Qt::MiddleButton);
    advance(0.02);
    send(QEvent::MouseMove, QPointF(300, 400), Qt::NoButton);
    // The press at x 2000 and the middle button are left out. The last move comes 0.04 s after the
    // logged press, too soon for a hold sample.
    ASSERT_EQ(session.events().size(), 3u);
    EXPECT_EQ(session.events()[0].cursorPoint, QPointF(200, 100));
    EXPECT_FALSE(session.events()[0].clicked);
    EXPECT_TRUE(session.events()[1].clicked);
    EXPECT_EQ(session.events()[2].cursorPoint, QPointF(300, 400));
    EXPECT_FALSE(session.events()[2].clicked);
    session.cancel();
    send(QEvent::MouseMove, QPointF(500, 500), Qt::NoButton);
    EXPECT_EQ(session.events().size(), 3u);
}

TEST_F(WalkthroughSessionTest, AnEscapeThePageLetsThroughIsReportedOnEveryDocument)
{
    int reported = 0;
    session.onPageEscape = [&] { ++reported; };
    startRecording();
    WebView& view = session.engine().webView();
    QQuickWindow& shown = window->window();
    // Keys go to the page once a click in the active window gave it the focus.
    shown.requestActivate();
    ASSERT_TRUE(waitFor([&] { return shown.isActive(); }));
    // Clicks first to give the page the focus, then lets that settle before the key is sent.
    const auto escape = [&] {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPointF at(720, 790);
            QMouseEvent click(type, at, at, Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&shown, &click);
        }
        advance(0.05);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&shown, &key);
        }
    };
    // The page's own handler, which keeps the key while `keep` holds, and its count of the Escapes it saw.
    const auto pageKeeps = [&](bool keep) {
        test::awaitResult(view.call(WebWorld::page,
            QStringLiteral("window.keep = keep; window.seen = window.seen || 0; if (!window.watched) {"
                           " window.watched = true; addEventListener('keydown', (e) => { if (e.key !== 'Escape')"
                           " return; window.seen++; if (window.keep) e.preventDefault(); }, true); }"),
            Json{{"keep", keep}}, {}));
    };
    const auto seen = [&] {
        const Json count = test::awaitResult(view.call(WebWorld::page, QStringLiteral("return window.seen || 0;"),
            Json::object(), {}));
        // A result that is no number becomes -1, which fails the check for at least one key and
        // lets the caller poll again.
        return count.is_number() ? count.get<int>() : -1;
    };

    pageKeeps(true);
    escape();
    ASSERT_TRUE(advanceUntil([&] { return seen() >= 1; }, 3)) << "the page gets the key";
    // The page has already seen the key, so this pause gives a wrong report time to arrive.
    // Without both steps, zero reports could just mean the key was still on its way.
    advance(0.3);
    EXPECT_EQ(reported, 0) << "a key the page keeps is its own";

    pageKeeps(false);
    escape();
    ASSERT_TRUE(advanceUntil([&] { return reported == 1; }, 3));
    EXPECT_TRUE(session.isRecording()) << "the session reports the key; what it does is the caller's";

    // The next document is watched too.
    int finished = 0;
    // Declared after `finished`, so it is destroyed first and ends the connection while the
    // counter the lambda writes to still exists.
    QObject context;
    QObject::connect(&view, &WebView::navigated, &context, [&](const WebNavigation& navigation) {
        finished += navigation.kind == WebNavigation::Kind::finished;
    });
    view.load(view.url());
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    advance(0.3);
    // The reload dropped the page's own handler along with the old document, so nothing holds this
    // key back.
    escape();
    EXPECT_TRUE(advanceUntil([&] { return reported == 2; }, 3));

    session.stop();
    escape();
    advance(0.3);
    EXPECT_EQ(reported, 2) << "nothing is reported once the take ends";
}
