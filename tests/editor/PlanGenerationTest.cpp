/*
 * Runs plan generation end to end: a live model loads a product page, sends the prompt and page
 * context to a fake hosted service, and turns the answer into script steps. The set-up signs in,
 * loads the page and keeps the resulting script as the baseline for later comparisons. Planning is
 * asynchronous, so the tests poll while events are processed, and the script must stay locked
 * until the plan ends or is cancelled.
 */
#include "LiveModel.h"
#include "fakes/HostedServiceFake.h"
#include "model/CaptureSource.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

// The product page loaded as a new web project, with the hosted source signed in.
class PlanGeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        live->setPlannerSource(PlannerSource::kestrava);
        live.account->signedIn = QString::fromLatin1(HostedServiceFake::token);
        live->setUrlText(live.address("/product"));
        live->loadPage();
        // A fatal failure here keeps the test body from running, so no test works on a page that
        // did not load.
        ASSERT_TRUE(eventually([&] { return live->loadState().kind == PageLoadState::Kind::loaded; }, 60'000));
        // Taken only after loading, because the load itself replaces the script.
        before = live->script();
    }

    // True as soon as the state is anything but planning, so a failure or a refused start counts
    // as ended too. Callers must check the outcome themselves.
    bool planEnds()
    {
        return eventually([&] { return live->planState().kind != PlanState::Kind::planning; }, 60'000);
    }

    // Declared before the model, so it is destroyed after it and outlives the client that talks to
    // it.
    HostedServiceFake hosted;
    LiveModel live;
    DemoScript before;
};

} // namespace

TEST_F(PlanGeneration, TheHostedPlanBecomesTheStepsAsOneUndoStep)
{
    hosted.setPlanAnswer(R"({"steps": [{"action": "navigate", "duration": 2}, {"action": "click", "target": "Start free trial"}]})");
    live->setPrompt(u"  Click Start free trial\n"_s);
    // Set beforehand so that its removal by the new plan can be seen.
    seam(*live.model).setVideoNotice(u"Made a local video."_s);
    live->generatePlan();
    EXPECT_TRUE(live->scriptLocked());
    ASSERT_TRUE(planEnds());

    EXPECT_EQ(live->planState(), PlanState::idle());
    ASSERT_EQ(live->script().steps.size(), 2u);
    EXPECT_EQ(live->script().steps[1].action, StepAction(StepAction::Click{u"Start free trial"_s}));
    EXPECT_EQ(live->script().url, before.url);
    EXPECT_FALSE(live->videoNotice());
    EXPECT_EQ(live->playhead(), 0);
    const nlohmann::json body = hosted.lastBody("plan");
    // The prompt was given with leading spaces and a trailing newline, and is sent trimmed.
    EXPECT_EQ(body["scenario"], "Click Start free trial");
    EXPECT_EQ(body["mode"], "plan");
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(body["context"].get<std::string>().rfind("Site 127.0.0.1\nPage labels and positions\n", 0), 0u);
    EXPECT_NE(body["context"].get<std::string>().find("Start free trial"), std::string::npos);

    ASSERT_EQ(live->history().undoName(), u"Generate Plan"_s);
    live->performHistory(false);
    EXPECT_EQ(live->script(), before);
}

TEST_F(PlanGeneration, RefusalsAndFailuresLeaveTheStepsAlone)
{
    struct Case {
        const char* name;
        // Runs after the common reset and changes just what its case needs.
        std::function<void(LiveModel&)> arrange;
        // Empty: refused without a run.
        QString failure;
        bool asksForAccount = false;
    };
    const std::vector<Case> cases{
        {"blank prompt", [](LiveModel& m) { m->setPrompt(u" \n\t "_s); }, u"Describe the demo first."_s},
        {"built-in finds no instruction",
            [](LiveModel& m) {
                m->setPlannerSource(PlannerSource::builtIn);
                m->setPrompt(u"Make it pop"_s);
            },
            u"Use click, type, hover, scroll, zoom or wait, or choose an AI planner."_s},
        {"signed out", [](LiveModel& m) { m.account->signedIn.reset(); }, {}, true},
        {"edited address", [](LiveModel& m) { m->setUrlText(u"https://example.org/"_s); }, {}},
        {"walkthrough project",
            [](LiveModel& m) {
                seam(*m.model).editScript([](DemoScript& script) { script.capture = CaptureSource{}; });
            },
            {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one model, so whatever an earlier case may have changed is put back
        // first. The prompt is not reset: the text of the second case stays, so the later refusals
        // cannot come from a blank prompt.
        seam(*live.model).setScript(before);
        live->setUrlText(live.address("/product"));
        live->setPlannerSource(PlannerSource::kestrava);
        live.account->signedIn = QString::fromLatin1(HostedServiceFake::token);
        live->setShowAccount(false);
        live->setPlanState(PlanState::idle());
        c.arrange(live);
        // Compared instead of the baseline because the walkthrough case edits the script itself.
        const DemoScript arranged = live->script();
        live->generatePlan();
        ASSERT_TRUE(planEnds());
        EXPECT_EQ(live->planState(), c.failure.isEmpty() ? PlanState::idle() : PlanState::failed(c.failure));
        EXPECT_EQ(live->showAccount(), c.asksForAccount);
        EXPECT_EQ(live->script(), arranged);
        EXPECT_FALSE(live->history().canUndo() && live->history().undoName() == u"Generate Plan"_s);
    }
    // Checked once after the loop: none of the cases may have reached the service.
    EXPECT_TRUE(hosted.requests("plan").empty());
}

TEST_F(PlanGeneration, AStalledPlannerIsStoppedAndTheGateOpensAtOnce)
{
    hosted.answer("plan", FakeResponse{200, R"({"steps": [{"action": "wait", "seconds": 1}]})", "text/plain", {},
                              std::chrono::milliseconds(2500)});
    live->setPrompt(u"Wait a second"_s);
    live->generatePlan();
    // Waits until the service has the request, so that the cancel hits one that is really under
    // way.
    ASSERT_TRUE(eventually([&] { return hosted.requests("plan").size() == 1; }, 30'000));
    EXPECT_TRUE(live->scriptLocked());

    live->cancelCreation();
    EXPECT_FALSE(live->scriptLocked());
    EXPECT_EQ(live->planState(), PlanState::idle());
    // The condition never holds, so this simply lets 3 seconds pass, longer than the 2.5 second
    // answer. A late answer must not change the script.
    eventually([] { return false; }, 3000);
    EXPECT_EQ(live->script(), before);
}

TEST_F(PlanGeneration, AStoppedPlanLeavesTheGateToThePlanStartedAfterIt)
{
    hosted.answer("plan", FakeResponse{200, R"({"steps": [{"action": "wait", "seconds": 1}]})", "text/plain", {},
                              std::chrono::milliseconds(1500)});
    live->setPrompt(u"Wait a second"_s);
    live->generatePlan();
    ASSERT_TRUE(eventually([&] { return hosted.requests("plan").size() == 1; }, 30'000));

    live->cancelCreation();
    live->generatePlan();
    // The first request's stop arrives while the second is out: it must not open the gate under it.
    QElapsedTimer waited;
    waited.start();
    // Polled by hand because the lock has to hold on every pass, not just at the end. No events
    // run between reading the state and checking the lock, so the two belong together. After 30
    // seconds the loop gives up and the idle check below fails.
    while (live->planState().kind == PlanState::Kind::planning && waited.elapsed() < 30'000) {
        ASSERT_TRUE(live->scriptLocked());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_EQ(live->planState(), PlanState::idle());
    // The steps have changed, so the second plan was applied although the first was stopped.
    EXPECT_NE(live->script().steps, before.steps);
    EXPECT_EQ(live->history().undoName(), u"Generate Plan"_s);
}
