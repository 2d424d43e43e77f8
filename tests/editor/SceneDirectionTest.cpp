/*
 * Runs the editor model against a fake hosted service and checks what directShots and runAgent do,
 * both when they start work and when they open something else instead. The directing tests share a
 * fixture with a recorded take, a signed-in account and an in-memory key store, while the last
 * test builds its own model and scripts the engine. Started work goes on after the call returns,
 * so the state is checked at once and the results only after a wait.
 */
#include "MediaFixtures.h"
#include "ModelFixture.h"
#include "ai/AITesting.h"
#include "fakes/HostedServiceFake.h"
#include "model/Keychain.h"
#include "platform/secrets/MemorySecretStore.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

// A model holding a recorded take of two scenes, a real movie the director samples.
class SceneDirection : public testing::Test {
protected:
    void SetUp() override
    {
        // Keychain holds its store outside this object, so TearDown has to take the replacement
        // out again or it would carry over into later tests.
        Keychain::useStore(std::make_shared<MemorySecretStore>());
        const QString path = dir.file(u"take.mp4"_s);
        writeMovie(path, 90, 30, {320, 180}, [](int) { return indexedPicture(99, {320, 180}); });
        Recording take;
        take.rawURL = QUrl::fromLocalFile(path);
        // Movie, take and script agree on the length: 90 / 30 = 3 seconds, and two scenes of 1.5
        // seconds also make 3.
        take.duration = 3;
        take.viewport = QSizeF(1440, 810);
        seam(*model).editScript([](DemoScript& script) {
            script.steps = {stepOf(StepAction::Wait{1}, 1.5), stepOf(StepAction::Wait{1}, 1.5)};
        });
        seam(*model).setRecording(take);
        model->setPlannerSource(PlannerSource::kestrava);
        model.account->signedIn = QString::fromLatin1(HostedServiceFake::token);
    }

    void TearDown() override { Keychain::useStore(nullptr); }

    // Members are destroyed in reverse order, so the model goes first, while the service and the
    // movie's folder still exist.
    TempDir dir;
    HostedServiceFake hosted;
    ModelFixture model;
};

} // namespace

TEST_F(SceneDirection, TheClickSendsTheFramesWithTheBriefAsOneUndoStep)
{
    hosted.setShots(nlohmann::json::parse(twoSceneShots()));
    model->directShots(u"Slow and close"_s);
    // The director's own label follows the preparing one at once.
    EXPECT_EQ(model->progressLabel(), u"Directing 2 scenes…"_s);
    EXPECT_TRUE(model->scriptLocked());
    // The lock doubles as the sign of completion, so the request and the settings are read only
    // after it is released.
    ASSERT_TRUE(eventually([&] { return !model->scriptLocked(); }, 60'000));

    const auto sent = hosted.requests("direct-shots");
    ASSERT_EQ(sent.size(), 1u);
    // No storyboard ticket: the session token is the leave.
    EXPECT_EQ(sent[0].header("authorization"), std::string("Bearer ") + HostedServiceFake::token);
    EXPECT_NE(sent[0].body.find("Slow and close"), std::string::npos);
    ASSERT_TRUE(model->settings().film && model->settings().film->direction);
    EXPECT_EQ(model->history().undoName(), u"Direct Scenes"_s);
}

TEST_F(SceneDirection, WithoutAnAIProviderTheSettingsOpenInstead)
{
    struct Case {
        const char* name;
        PlannerSource source;
        bool signedIn;
        bool recorded;
        // These two are the panels expected to be open after the call.
        bool plannerSettings;
        bool account;
    };
    const std::vector<Case> cases{
        {"built-in", PlannerSource::builtIn, true, true, true, false},
        {"provider without a key", PlannerSource::openAI, true, true, true, false},
        {"hosted without a session", PlannerSource::kestrava, false, true, false, true},
        {"nothing recorded", PlannerSource::kestrava, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one model, so a panel opened by the previous row has to be closed first.
        model->setShowPlannerSettings(false);
        model->setShowAccount(false);
        model->setPlannerSource(c.source);
        model.account->signedIn = c.signedIn ? std::optional(QString::fromLatin1(HostedServiceFake::token)) : std::nullopt;
        // Nothing puts the take back, so this row has to stay last.
        if (!c.recorded)
            seam(*model).setRecording(std::nullopt);
        model->directShots({});
        EXPECT_EQ(model->showPlannerSettings(), c.plannerSettings);
        EXPECT_EQ(model->showAccount(), c.account);
        EXPECT_FALSE(model->progressLabel());
    }
    EXPECT_TRUE(hosted.requests("direct-shots").empty());
}

TEST(RunAgain, AWebProjectRecordsAgainAndAWindowProjectOpensAWalkthrough)
{
    ModelFixture model;
    // A take that runs until it is stopped.
    model.engine->onRecord = [&](const DemoScript&, RecordingClock&, const StepStatusHandler&,
                                 std::stop_token token) -> QCoro::Task<RecordingRun::Take> {
        // The coroutine reaches the model through the lambda's capture, so onRecord must keep the
        // lambda until the task has ended.
        co_await model.clock.sleep(30, token);
        co_return RecordingRun::Take{};
    };
    model->setUrlText(model->script().url.toString(QUrl::FullyEncoded));
    model->runAgent();
    EXPECT_EQ(model->runState(), RunState::running());
    EXPECT_FALSE(model->walkthrough());
    model->stopAgent();
    ASSERT_TRUE(eventually([&] { return model->runState().kind != RunState::Kind::running; }));

    seam(*model).editScript([](DemoScript& script) {
        script.capture = CaptureSource{CaptureSource::Kind::window, u"Notes"_s, {}};
    });
    model->runAgent();
    ASSERT_TRUE(model->walkthrough());
    // Opening the walkthrough does not start a run by itself.
    EXPECT_EQ(model->runState().kind, RunState::Kind::idle);
}
