#include "ModelFixture.h"
#include "base/AppInfo.h"
#include "capture/WalkthroughSession.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

// A session holds a web view of its own: these cases run in the web test program.
TEST(StartUp, APendingWalkthroughOpensAfterTheRoadUnlessAVideoHoldsTheEditor)
{
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "with a video that is reading its page" : "alone");
        ModelFixture f;
        WalkthroughLaunch launch;
        launch.source = CaptureSource::Kind::window;
        launch.setup.address = QStringLiteral("https://example.com/docs");
        launch.setup.aspect = AspectRatio::portrait;
        f->setLaunchWalkthrough(launch);
        if (video) {
            f.engine->onLoad = [&f](std::stop_token token) { return f.clock.sleep(60, token); };
            f->setUrlText(QStringLiteral("127.0.0.1:9"));
            f->setStartAutomatically(true);
        }
        f->start();

        EXPECT_FALSE(f->launchWalkthrough());
        EXPECT_EQ(f->progressLabel().has_value(), video);
        const std::shared_ptr<WalkthroughSession> session = f->walkthrough();
        if (video) {
            EXPECT_FALSE(session);
            continue;
        }
        // The sample road ran first.
        EXPECT_EQ(f.engine->loads, std::vector<QUrl>{AppInfo::sampleURL()});
        ASSERT_TRUE(session);
        EXPECT_EQ(session->address, QStringLiteral("https://example.com/docs"));
        EXPECT_EQ(session->kind, CaptureSource::Kind::window);
        EXPECT_EQ(session->aspect, AspectRatio::portrait);
    }
}
