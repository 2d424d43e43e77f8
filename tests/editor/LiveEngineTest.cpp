/*
 * Builds the model directly with plain speech and music clients and checks it against its own page
 * engine, walkthrough session and hosted session, each test with a model of its own.
 */
#include "capture/WalkthroughSession.h"
#include "editor/VudovaModel.h"
#include "support/ModelSeam.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

TEST(LiveEngine, TheModelLoadsItsPageAndMirrorsTheLoadState)
{
    VudovaModel model(SpeechClient{}, MusicClient{});
    ASSERT_NE(model.engine().automation(), nullptr);
    model.loadProjectWebsite();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.loadState().kind == PageLoadState::Kind::loaded; }, 60'000));
    EXPECT_FALSE(model.needsPageLoad());
}

TEST(LiveEngine, AnOpenWalkthroughSessionLocksTheScript)
{
    VudovaModel model(SpeechClient{}, MusicClient{});
    EXPECT_FALSE(model.scriptLocked());
    seam(model).setWalkthrough(std::make_shared<WalkthroughSession>(QStringLiteral("vudova://sample")));
    EXPECT_TRUE(model.scriptLocked());
    // A load asked for while the script is locked is dropped, so the state stays idle.
    model.loadProjectWebsite();
    EXPECT_EQ(model.loadState().kind, PageLoadState::Kind::idle);
    seam(model).setWalkthrough(nullptr);
    EXPECT_FALSE(model.scriptLocked());
}

TEST(LiveAccount, TheProgramModelOwnsTheHostedSession)
{
    // Set before the model is built; its value then comes back as the planner key of the hosted
    // source.
    qputenv("KESTRAVA_TEST_SESSION", "test-session");
    VudovaModel model(SpeechClient{}, MusicClient{});
    ASSERT_NE(model.license().session(), nullptr);
    model.setPlannerSource(PlannerSource::kestrava);
    EXPECT_EQ(model.plannerConfig().key, QStringLiteral("test-session"));
    qunsetenv("KESTRAVA_TEST_SESSION");
}
