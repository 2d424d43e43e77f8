/*
 * Runs scripts against a made-up page on virtual time and checks the pointer events, focus points,
 * status reports and page calls that come out. `play` starts the runner as a coroutine, then
 * alternates between the event loop and 1 ms steps of the wall clock until the run ends. Runner,
 * page and recording clock share that wall clock, but event times are compared on the recording
 * clock, which has to stand still during loads. Reports and page logs grow over repeated `play`
 * calls, so a test that plays twice clears what it counts.
 */
#include "capture/ScriptRunner.h"

#include "base/Cancelled.h"
#include "capture/EngineError.h"
#include "support/StepOf.h"

#include <QCoreApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using namespace kestrava;
using testing::ElementsAre;

namespace {

const QSizeF viewport(1000, 500);
// Where the pointer rests until a step moves it: 55 % across the viewport and 62 % down.
const QPointF start(550, 310);

// A page whose elements sit at fixed places; it answers at once, or after waiting on the
// virtual clock where a test asks it to.
class ScriptedPage final : public PageDriver {
public:
    explicit ScriptedPage(VirtualClock& clock)
        : clock_(clock)
    {
    }

    struct Call {
        QString call;
        Json arguments;
        double wallTime;
    };

    // Elements and sections are looked up separately, so one label can stand for both, at
    // different places.
    std::map<QString, QRectF> elements;
    std::map<QString, QRectF> sections;
    double loadSeconds = 0;
    double clickLoadSeconds = 0; // a click starts a navigation of this length
    // Counts down as characters are typed; the first one to find it at 0 is refused.
    int acceptedCharacters = 1000;
    std::vector<QUrl> loads;
    std::vector<Call> calls;

    QCoro::Task<void> load(QUrl url, std::stop_token token) override
    {
        loads.push_back(url);
        co_await clock_.sleep(loadSeconds, token);
    }

    QCoro::Task<QRectF> locate(QString target, std::stop_token) override
    {
        const auto found = elements.find(target);
        if (found == elements.end())
            throw EngineError::targetNotFound(target);
        co_return found->second;
    }

    QCoro::Task<void> perform(QString call, Json arguments, QString failure, std::stop_token) override
    {
        // Logged before any refusal, so a call that then throws is in the list too.
        calls.push_back({call, arguments, clock_.now()});
        // `&&` stops at other calls, so the count drops for typed characters alone. With 2, the
        // first two pass and the third throws.
        if (call == "typeChar(ch)" && acceptedCharacters-- <= 0)
            throw EngineError::actionFailed(failure);
        // The click itself returns at once and the page merely reports as loading for a while, so
        // the runner has to learn of the load through `isLoading`.
        if (call == "click()" && clickLoadSeconds > 0)
            loadingUntil_ = clock_.now() + clickLoadSeconds;
        co_return;
    }

    // An unknown label gives no rectangle and no error, unlike `locate`, which throws.
    QCoro::Task<std::optional<QRectF>> frameSection(QString label, std::stop_token) override
    {
        const auto found = sections.find(label);
        co_return found == sections.end() ? std::nullopt : std::optional<QRectF>(found->second);
    }

    bool isLoading() const override { return clock_.now() < loadingUntil_; }

    std::vector<double> callTimes(const QString& call) const
    {
        std::vector<double> times;
        for (const auto& c : calls) {
            if (c.call == call)
                times.push_back(c.wallTime);
        }
        return times;
    }

private:
    VirtualClock& clock_;
    double loadingUntil_ = -1;
};

class ScriptRunnerTest : public testing::Test {
protected:
    ScriptRunnerTest()
        : page(wall)
        , runner(page, wall, live)
    {
        page.elements = {{"Sign up", QRectF(100, 100, 200, 40)}, {"Email", QRectF(400, 200, 300, 50)}};
    }

    // Plays the script on virtual time, one millisecond at a time, with the clock running.
    void play(
        std::vector<DemoStep> steps, bool usingLoadedPage = false, std::stop_source* stop = nullptr, double stopAt = -1)
    {
        DemoScript script;
        script.url = QUrl("https://example.com/app");
        script.steps = std::move(steps);
        // Each take has a clock of its own, started now.
        recordingClock = std::make_unique<RecordingClock>(wall);
        RecordingClock& recording = *recordingClock;
        // A new recording clock stands still at 0 until it is resumed.
        recording.resume();
        bool finished = false;
        const std::stop_token token = stop ? stop->get_token() : std::stop_token{};
        StepStatusHandler onStatus
            = [this](const QUuid& id, const StepStatus& status) { reports.emplace_back(id, status); };
        // The coroutine reads its captures through the lambda object, so the lambda needs a name
        // and has to live until the run is over.
        const auto body = [&]() -> QCoro::Task<void> {
            try {
                result = co_await runner.run(script, viewport, recording, usingLoadedPage, std::move(onStatus), token);
            } catch (const Cancelled&) {
                // An exception of another type would skip `finished = true`; the loop would then
                // run out and the assert after it fail.
                cancelled = true;
            }
            finished = true;
        };
        auto task = body();
        // At 1 ms a turn the limit is 200 s of virtual time, so a run that hangs on the clock
        // fails the test instead of blocking it.
        for (int i = 0; !finished && i < 200000; ++i) {
            if (stop && stopAt >= 0 && wall.now() >= stopAt)
                stop->request_stop();
            // Work that the last clock step made ready gets its turn before time moves again,
            // which keeps events close to the moment they are due.
            QCoreApplication::processEvents();
            // Asked again because the run may just have ended, and `endedAt` should not gain
            // another step.
            if (!finished)
                wall.advance(0.001);
        }
        ASSERT_TRUE(finished);
        endedAt = recording.now();
    }

    std::vector<StepStatus::Kind> kinds() const
    {
        std::vector<StepStatus::Kind> result;
        for (const auto& [id, status] : reports)
            result.push_back(status.kind);
        return result;
    }

    // `page` keeps a reference to `wall`, and `runner` is built from `page`, `wall` and `live`, so
    // these three have to stay declared above `runner`.
    VirtualClock wall;
    ScriptedPage page;
    std::unique_ptr<RecordingClock> recordingClock;
    RunResult live;
    ScriptRunner runner;
    RunResult result;
    std::vector<std::pair<QUuid, StepStatus>> reports;
    bool cancelled = false;
    double endedAt = 0;
};

void expectEvent(const InteractionEvent& event, double time, QPointF point, bool clicked, std::optional<QRectF> rect)
{
    // Time moves in steps of 1 ms, so an event may come one step late.
    EXPECT_NEAR(event.timestamp, time, 0.0015);
    EXPECT_EQ(event.cursorPoint, point);
    EXPECT_EQ(event.clicked, clicked);
    EXPECT_EQ(event.targetRect, rect);
}

TEST_F(ScriptRunnerTest, AWaitStepOnlyPlaysItsTime)
{
    play({test::stepOf(StepAction::Wait{2}, 2)});
    ASSERT_EQ(result.events.size(), 1u);
    expectEvent(result.events[0], 0, start, false, std::nullopt);
    EXPECT_TRUE(result.focus.empty());
    EXPECT_THAT(kinds(), ElementsAre(StepStatus::Kind::running, StepStatus::Kind::done));
    EXPECT_GE(endedAt, 2);
    EXPECT_LT(endedAt, 2.025);
}

TEST_F(ScriptRunnerTest, AnEmptyScriptGivesTheStartingEvent)
{
    play({});
    // The opening event is there without any step, which is why the other tests look for a step's
    // events from index 1 on.
    ASSERT_EQ(result.events.size(), 1u);
    EXPECT_TRUE(result.focus.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(ScriptRunnerTest, AClickMovesThePointerThenClicksAtTheArrival)
{
    auto click = test::stepOf(StepAction::Click{"Sign up"}, 2.5);
    play({test::stepOf(StepAction::Wait{2.5}, 2.5), click});
    const QRectF rect(100, 100, 200, 40);
    // The opening event, the pointer still at rest as the click's step begins, the arrival, the
    // click. 40 % of 2.5 s would be 1 s, but the cap of 0.9 s applies, so the arrival is at 2.5 +
    // 0.9 = 3.4.
    ASSERT_EQ(result.events.size(), 4u);
    expectEvent(result.events[1], 2.5, start, false, std::nullopt);
    expectEvent(result.events[2], 3.4, rect.center(), false, rect);
    expectEvent(result.events[3], 3.4, rect.center(), true, rect);
    // The centre (200, 120) as fractions of the 1000 × 500 viewport.
    EXPECT_EQ(result.focus.at(click.id), QPointF(0.2, 0.24));
    EXPECT_EQ(page.callTimes("click()").size(), 1u);
    // The engine's live log is the result.
    EXPECT_EQ(live.events, result.events);
}

TEST_F(ScriptRunnerTest, ArrivalTimesFollowTheStepLength)
{
    // 40 % of the step, at least 0.3 s and at most 0.9 s, and never sooner than 0.25 s.
    auto shortHover = test::stepOf(StepAction::Hover{"Sign up"}, 0.5);
    auto longHover = test::stepOf(StepAction::Hover{"Email"}, 10);
    play({shortHover, longHover});
    // The opening event, then two for each hover: one as its step begins, one on arrival. 40 % of
    // 0.5 s is 0.2, raised to 0.3; 40 % of 10 s is 4, cut to 0.9 and counted from 0.5.
    ASSERT_EQ(result.events.size(), 5u);
    expectEvent(result.events[2], 0.3, QRectF(100, 100, 200, 40).center(), false, QRectF(100, 100, 200, 40));
    expectEvent(result.events[3], 0.5, QRectF(100, 100, 200, 40).center(), false, std::nullopt);
    expectEvent(result.events[4], 1.4, QRectF(400, 200, 300, 50).center(), false, QRectF(400, 200, 300, 50));
    // A hover records a move but no focus point.
    EXPECT_TRUE(result.focus.empty());
    EXPECT_EQ(page.callTimes("hover()").size(), 2u);
}

TEST_F(ScriptRunnerTest, TypingSpreadsTheTextOverTheStep)
{
    struct Case {
        QString text;
        double duration;
        double interval;
    };
    // Typing starts 1.02 s into a 3 s step: (3 - 1.02 - 0.4) / 9 is more than 0.09, so 90 ms.
    // Typing starts 0.88 s into a 1.9 s step: (1.9 - 0.88 - 0.4) / 30 = 0.0207, so 20 ms.
    for (const Case& c : {Case{"Q4 Launch", 3, 0.09}, Case{QString(30, 'x'), 1.9, 0.02}}) {
        SCOPED_TRACE(c.text.toStdString());
        // Without this the second case would count the first one's characters as well.
        page.calls.clear();
        reports.clear();
        play({test::stepOf(StepAction::Type{"Email", c.text}, c.duration)});
        const auto times = page.callTimes("typeChar(ch)");
        // Both texts are plain ASCII, so their length in UTF-16 units is also the number of
        // characters typed.
        ASSERT_EQ(times.size(), static_cast<std::size_t>(c.text.size()));
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], c.interval, 0.0011);
        EXPECT_EQ(kinds().back(), StepStatus::Kind::done);
    }
}

TEST_F(ScriptRunnerTest, TypesWholeCharactersAndStopsAtARefusedOne)
{
    page.acceptedCharacters = 2;
    play({test::stepOf(StepAction::Type{"Email", QString::fromUtf8("e\u0301👍🏽z")}, 3)});
    std::vector<std::string> typed;
    for (const auto& call : page.calls) {
        if (call.call == "typeChar(ch)")
            typed.push_back(call.arguments["ch"].get<std::string>());
    }
    // The “e” with its combining accent and the thumb with its skin tone are two code points each,
    // yet each is typed in one call. The “z” was tried and refused.
    EXPECT_THAT(typed, ElementsAre("e\u0301", "👍🏽", "z"));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].second, StepStatus::failed(QString::fromUtf8("“Email” does not accept typed text.")));
}

TEST_F(ScriptRunnerTest, ZoomFocusesOnThePointerASectionOrAnElement)
{
    page.sections = {{"Pricing", QRectF(100, 50, 400, 200)}};
    auto click = test::stepOf(StepAction::Click{"Sign up"}, 2);
    auto plainZoom = test::stepOf(StepAction::Zoom{1.8, std::nullopt}, 2);
    auto sectionZoom = test::stepOf(StepAction::Zoom{1.8, QString("Pricing")}, 2);
    auto elementZoom = test::stepOf(StepAction::Zoom{1.8, QString("Email")}, 2);
    play({click, plainZoom, sectionZoom, elementZoom}, true);
    // A zoom without a target takes over the latest focus point, here the click's (0.2, 0.24).
    EXPECT_EQ(result.focus.at(plainZoom.id), result.focus.at(click.id));
    EXPECT_EQ(result.focus.at(sectionZoom.id), QPointF(0.3, 0.3));
    // “Email” is no section here, so it is located as an element, with its centre at (550, 225).
    EXPECT_EQ(result.focus.at(elementZoom.id), QPointF(0.55, 0.45));
    // The pointer goes just under the section, a little right of its centre.
    const QPointF below(300 + 92, 259);
    // The section's step starts at 4, and 40 % of its 2 s is 0.8. This is the last event, so the
    // element zoom that follows records none. 259 is the section's bottom edge, 250, plus 9.
    expectEvent(result.events.back(), 4.8, below, false, QRectF(below, QSizeF(0, 0)));
    EXPECT_THAT(kinds(), testing::Each(testing::AnyOf(StepStatus::Kind::running, StepStatus::Kind::done)));
}

TEST_F(ScriptRunnerTest, SectionsAreOnlyLookedUpOnALoadedPage)
{
    // The label names both a section and an element: had the section been used, the focus would be
    // (0.005, 0.01).
    page.sections = {{"Email", QRectF(0, 0, 10, 10)}};
    auto zoom = test::stepOf(StepAction::Zoom{2, QString("Email")}, 2);
    play({zoom}, false);
    EXPECT_EQ(result.focus.at(zoom.id), QPointF(0.55, 0.45));
    EXPECT_EQ(result.events.size(), 1u);
}

TEST_F(ScriptRunnerTest, NavigateLoadsUnlessTheLoadedPageIsUsedAtTheStart)
{
    play({test::stepOf(StepAction::Navigate{}, 1), test::stepOf(StepAction::Navigate{}, 1)}, true);
    // One load for two Navigate steps: the page already loaded serves the first, and the second
    // loads again.
    EXPECT_THAT(page.loads, ElementsAre(QUrl("https://example.com/app")));
    page.loads.clear();
    play({test::stepOf(StepAction::Navigate{}, 1)}, false);
    EXPECT_THAT(page.loads, ElementsAre(QUrl("https://example.com/app")));
}

TEST_F(ScriptRunnerTest, LoadsStayOutOfTheRecording)
{
    page.loadSeconds = 5;
    page.clickLoadSeconds = 3;
    auto click = test::stepOf(StepAction::Click{"Sign up"}, 2.5);
    auto hover = test::stepOf(StepAction::Hover{"Email"}, 2.5);
    play({test::stepOf(StepAction::Navigate{}, 2.5), click, hover});
    // The hover starts at 5 on the recording clock, though 8 s of loading went by.
    ASSERT_EQ(result.events.size(), 6u);
    // The opening event, three from the click and two from the hover; Navigate adds none.
    expectEvent(result.events[1], 2.5, start, false, std::nullopt);
    expectEvent(result.events[4], 5, QRectF(100, 100, 200, 40).center(), false, std::nullopt);
    EXPECT_GE(endedAt, 7.5);
    EXPECT_LT(endedAt, 7.525);
    // 7.5 s of steps plus 5 + 3 s of loading make about 15.5.
    EXPECT_GT(wall.now(), 15);
    EXPECT_FALSE(recordingClock->isPaused());
}

TEST_F(ScriptRunnerTest, AMissingTargetFailsTheStepAndTheRunGoesOn)
{
    auto missing = test::stepOf(StepAction::Click{"Nope"}, 2);
    auto hover = test::stepOf(StepAction::Hover{"Sign up"}, 2);
    play({missing, hover});
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[1].second, StepStatus::failed(QString::fromUtf8("No visible element matches “Nope”.")));
    EXPECT_EQ(reports[3].second, StepStatus::done());
    // The pointer did not move for the missing target; the next step began on time.
    ASSERT_EQ(result.events.size(), 3u);
    // After the opening event both others belong to the hover, whose step begins at 2 although the
    // click failed early.
    expectEvent(result.events[1], 2, start, false, std::nullopt);
    EXPECT_TRUE(result.focus.empty());
}

TEST_F(ScriptRunnerTest, CancellingEndsTheRunAtOnce)
{
    page.loadSeconds = 5;
    std::stop_source stop;
    auto navigate = test::stepOf(StepAction::Navigate{}, 2);
    play({navigate, test::stepOf(StepAction::Wait{2}, 2)}, false, &stop, 1.0);
    EXPECT_TRUE(cancelled);
    // A cancelled step is reported neither done nor failed, and the wait after it never starts.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].second, StepStatus::running());
    // The stop arrives during the load, while the clock is held; it has to be running again on
    // this way out too.
    EXPECT_FALSE(recordingClock->isPaused());
    // The stop came at 1.0, so the rest of the 5 s load was not waited out.
    EXPECT_LT(wall.now(), 1.1);
}

} // namespace
