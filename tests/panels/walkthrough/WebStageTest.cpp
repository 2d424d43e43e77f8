/*
 * Drives a real page on a web stage while a virtual clock steps the walkthrough session behind it.
 * The fixture brings the session to its ready phase, then builds the stage over it. Session
 * changes are made first and `refresh()` is called before the stage is read. Page state comes back
 * through scripts, so tests poll for it instead of reading it once.
 */
#include "panels/walkthrough/WebStage.h"

#include "base/AppInfo.h"
#include "capture/AutomationEngine.h"
#include "capture/SessionHarness.h"
#include "panels/stage/PageHost.h"
#include "shell/kit/Motion.h"
#include "support/AwaitResult.h"
#include "support/Eventually.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Phase = WalkthroughSession::Phase;

// The sample page loaded by a walkthrough session, shown on a web stage in a window of the virtual display.
class WebStageTest : public ::testing::Test {
protected:
    // A failed wait is reported with EXPECT because ASSERT needs a void function to return from;
    // the stage is then built all the same.
    WebStageTest()
    {
        session->choose();
        EXPECT_TRUE(advanceUntil([this] { return session->phase() == Phase{Phase::Kind::ready}; }));
        stage = new WebStage(session, &window);
        window.resize(1200, 800);
        stage->setGeometry(window.rect());
        window.show();
        stage->refresh();
    }

    ~WebStageTest() override
    {
        // The stage is a child of `window`. Deleting it here takes it out of the window's
        // children, so it goes once, and before the session is released.
        delete stage;
        window.hide();
        session.reset();
        QCoreApplication::processEvents();
    }

    bool advanceUntil(const std::function<bool()>& done, double seconds = 20)
    {
        return test::advanceUntil(wall, done, seconds);
    }

    Json inPage(const QString& script, WebWorld world = WebWorld::page)
    {
        return test::awaitResult(session->engine().webView().call(world, script, Json::object(), {}));
    }

    // The page's CSS size: the size of its item, which the page lays out at.
    QSizeF laidOut() const { return session->engine().webView().item()->size(); }

    // Declared before `session`, whose initializer takes it; members are destroyed in reverse, so
    // the clock goes last.
    VirtualClock wall;
    std::shared_ptr<WalkthroughSession> session
        = std::make_shared<WalkthroughSession>(AppInfo::sampleURL().toString(), wall);
    QWidget window;
    WebStage* stage = nullptr;
};

} // namespace

TEST_F(WebStageTest, ThePageKeepsItsViewportAtEveryStageSize)
{
    for (const QSize size : {QSize(1200, 800), QSize(500, 400), QSize(2900, 2000), QSize(760, 1400)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        stage->setGeometry(window.rect());
        stage->refresh();
        EXPECT_EQ(laidOut(), QSizeF(1440, 810));
        EXPECT_TRUE(test::eventually([&] { return inPage(QStringLiteral("return innerWidth;")) == Json(1440); }));
        const QRect frame = stage->pageFrame();
        EXPECT_EQ(stage->page().geometry(), frame);
        EXPECT_NEAR(double(frame.width()) / frame.height(), 1440.0 / 810, 0.01);
        // The page is scaled to fit inside margins of 32 by 16 pixels. For 1200 x 800 that is
        // min(1168 / 1440, 784 / 810) = 0.811, a frame 1168 wide.
        const double scale = std::min((size.width() - 32) / 1440.0, (size.height() - 16) / 810.0);
        EXPECT_NEAR(frame.width(), 1440 * scale, 1);
    }
}

TEST_F(WebStageTest, EscapeStopsTheTakeOnlyWhenThePageHandsItBack)
{
    session->recordWeb();
    ASSERT_TRUE(advanceUntil([this] { return session->isRecording(); }));
    stage->refresh();
    PageHost& page = stage->page();
    QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(page.width() / 2, page.height() - 20));
    ASSERT_TRUE(test::eventually([&] { return inPage(QStringLiteral("return document.hasFocus();")) == Json(true); }));

    // A page that takes Escape for itself keeps the take going.
    const auto keepEscape = [this](bool keep) {
        // The listener that keeps Escape is added once and reads `window.keepEscape` at each key,
        // so a later call just flips the flag. It listens in the capture phase, ahead of handlers
        // deeper in the page.
        test::awaitResult(session->engine().webView().call(WebWorld::page,
            QStringLiteral("window.keepEscape = keep; if (!window.escapeWatch) { window.escapeWatch = true; "
                           "addEventListener('keydown', (e) => { if (window.keepEscape && e.key === 'Escape') "
                           "e.preventDefault(); }, true); } window.escapes = 0; addEventListener('keydown', "
                           "(e) => { if (e.key === 'Escape') window.escapes++; }, true);"),
            Json{{"keep", keep}}, {}));
    };
    const auto escapesSeen = [this] {
        const Json seen = inPage(QStringLiteral("return window.escapes;"));
        // -1 stands for no count yet, so the polling below goes on.
        return seen.is_number() ? seen.get<int>() : -1;
    };
    keepEscape(true);
    QTest::keyClick(&page, Qt::Key_Escape);
    ASSERT_TRUE(test::eventually([&] { return escapesSeen() >= 1; })) << "the page saw the key";
    // The stage's watch answers from the application world; an answer of this one after it comes after its own.
    inPage(QStringLiteral("return true;"), WebWorld::application);
    QCoreApplication::processEvents();
    // Without the two steps above this could pass merely because the stage had not yet heard about
    // the key.
    EXPECT_TRUE(session->isRecording());

    keepEscape(false);
    QTest::keyClick(&page, Qt::Key_Escape);
    EXPECT_TRUE(advanceUntil([this] { return !session->isRecording(); }, 3)) << "handed back, it stops the take";
}

TEST_F(WebStageTest, TheCountdownNumberChangesWithATransitionUnlessMotionIsReduced)
{
    // The reduced setting is shared by the whole process; the destructor resets it even when an
    // ASSERT leaves the test early.
    struct Reduced {
        ~Reduced() { Motion::setReduced(false); }
    } const restore;
    session->recordWeb();
    stage->refresh();
    ASSERT_TRUE(stage->countdownShown());
    EXPECT_FALSE(stage->countdownChanging()) << "the first number just shows";
    ASSERT_TRUE(advanceUntil([this] { return session->phase() == Phase::countdown(2); }));
    stage->refresh();
    EXPECT_TRUE(stage->countdownChanging());
    EXPECT_TRUE(test::eventually([this] { return !stage->countdownChanging(); }));

    // Switched between numbers, so the step from 2 to 1 differs from the animated one before it in
    // this setting alone.
    Motion::setReduced(true);
    ASSERT_TRUE(advanceUntil([this] { return session->phase() == Phase::countdown(1); }));
    stage->refresh();
    EXPECT_FALSE(stage->countdownChanging());
    session->cancel();
}
