/*
 * Records real desktop windows through the same session, from picking a window through the
 * countdown to the hand-over, and covers the ways this can break off: a closed window, a cancelled
 * picker and a missing display. The tests either pass a window straight to chooseWindow or go
 * through the picker dialog that choose() opens. Both routes lead to the countdown without the
 * loading and ready phases of a web page. Failures before a usable take bring the session back to
 * setup, with an issue where there is something to tell.
 */
#include "ListedWindow.h"
#include "SessionHarness.h"
#include "WindowPicker.h"
#include "base/AppInfo.h"
#include "capture/WalkthroughSession.h"
#include "platform/media/MediaInfo.h"
#include "support/FakeUser.h"
#include "support/TestWindow.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kestrava;
using Phase = WalkthroughSession::Phase;

namespace {

class WalkthroughWindowTest : public test::SessionHarness {
protected:
    WalkthroughWindowTest()
        : SessionHarness(QString())
    {
        session.kind = CaptureSource::Kind::window;
    }

    // Returns false when the phase has not come within `seconds`, so the caller decides whether
    // that is fatal. A phase that is passed between two checks can be missed; wait for phases that
    // last.
    bool reach(Phase phase, double seconds = 20)
    {
        return advanceUntil([this, phase] { return session.phase() == phase; }, seconds);
    }
};

} // namespace

TEST(WalkthroughWindowShape, ComesFromTheChosenWindow)
{
    struct Case {
        QSize size;
        AspectRatio aspect;
    };
    // Width over height decides: 1.78 and 1.32 give landscape, 1 and 0.76 square, 0.7 portrait.
    // The last two cases show that the square range reaches further than exact squares.
    for (const Case& c : {Case{{1920, 1080}, AspectRatio::landscape}, Case{{1000, 1000}, AspectRatio::square},
             Case{{700, 1000}, AspectRatio::portrait}, Case{{1320, 1000}, AspectRatio::landscape},
             Case{{760, 1000}, AspectRatio::square}}) {
        // A fresh session for each case, since a chosen window starts the countdown at once. No
        // real window stands behind it, so cancel() ends the case before recording could begin.
        WalkthroughSession session(QString{});
        session.kind = CaptureSource::Kind::window;
        EXPECT_EQ(session.title(), QStringLiteral("App window"));
        DesktopWindow window;
        window.frame = QRect(QPoint(0, 0), c.size);
        window.application = QStringLiteral("Sketch/Pad");
        session.chooseWindow(window);
        EXPECT_EQ(session.aspect, c.aspect) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(session.phase(), Phase::countdown(3));
        // The title takes the application's name as it is, slash included.
        EXPECT_EQ(session.title(), QStringLiteral("Sketch/Pad"));
        session.cancel();
    }
}

TEST_F(WalkthroughWindowTest, WindowTakeIsCountedDownRecordedAndHandedOver)
{
    test::TestWindow app(QStringLiteral("Window take"), QSize(480, 360));
    const std::optional<DesktopWindow> window = test::listedWindow(app.id());
    ASSERT_TRUE(window);
    session.micEnabled = true; // no stand-in file: the take goes on without the microphone
    session.chooseWindow(*window);
    ASSERT_TRUE(reach(Phase{Phase::Kind::recording}));
    const std::vector<Phase> countdown{
        Phase{}, Phase::countdown(3), Phase::countdown(2), Phase::countdown(1), Phase{Phase::Kind::recording}};
    EXPECT_EQ(phases, countdown);
    EXPECT_EQ(session.aspect, AspectRatio::landscape);

    session.track(QPointF(10, 10), false);
    advance(0.3);
    session.track(QPointF(200, 100), true);
    advance(0.6);
    session.stop();
    EXPECT_EQ(session.phase(), Phase{Phase::Kind::processing});
    // Also stops at setup, so a take that failed ends the wait early and the assertion below can
    // print the issue.
    ASSERT_TRUE(advanceUntil([this] { return closes > 0 || session.phase() == Phase{Phase::Kind::setup}; }))
        << "no hand-over";
    ASSERT_TRUE(handedOver) << session.issue().value_or(QString()).toStdString();
    // The missing microphone is reported beside the hand-over and does not prevent it.
    EXPECT_EQ(session.micIssue(), QStringLiteral("Your video is safe. Couldn’t open the microphone recording."));
    const Recording& take = handedOver->recording;
    EXPECT_EQ(take.viewport, QSizeF(480, 360));
    EXPECT_FALSE(take.microphone);
    // Not an exact count, because a hold sample may join the two tracked points after the pause.
    ASSERT_GE(take.events.size(), 2u);
    EXPECT_TRUE(take.events.back().clicked);
    ASSERT_TRUE(handedOver->script.capture);
    EXPECT_EQ(handedOver->script.capture->kind, CaptureSource::Kind::window);
    EXPECT_EQ(handedOver->script.capture->name, QStringLiteral("KestravaTestWindow"));
    const MediaInfo movie = probeMedia(take.rawURL.toLocalFile());
    ASSERT_TRUE(movie.video);
    // The movie has the window's own size, unlike the web take, which is recorded at double scale.
    EXPECT_EQ(movie.video->size, QSize(480, 360));
}

TEST_F(WalkthroughWindowTest, ClosingTheWindowDuringTheCountdownFallsBackToSetup)
{
    test::TestWindow app(QStringLiteral("Gone soon"), QSize(320, 240));
    const std::optional<DesktopWindow> window = test::listedWindow(app.id());
    ASSERT_TRUE(window);
    session.chooseWindow(*window);
    // One tick puts the closing in the middle of the countdown, before any recording exists. The
    // session reports the loss and stays open, so closes remains 0.
    advance(WalkthroughSession::tick());
    app.kill();
    ASSERT_TRUE(reach(Phase{Phase::Kind::setup}));
    EXPECT_EQ(session.issue(), QStringLiteral("The selected window was closed."));
    EXPECT_EQ(closes, 0);
}

TEST_F(WalkthroughWindowTest, ClosingTheWindowWhileRecordingStopsTheTake)
{
    test::TestWindow app(QStringLiteral("Closed while recording"), QSize(320, 240));
    const std::optional<DesktopWindow> window = test::listedWindow(app.id());
    ASSERT_TRUE(window);
    session.chooseWindow(*window);
    ASSERT_TRUE(reach(Phase{Phase::Kind::recording}));
    advance(0.8);
    app.kill();
    // Nobody calls stop() here: the loss of the window has to end the take, and what was recorded
    // until then is handed over.
    ASSERT_TRUE(advanceUntil([this] { return closes > 0 || session.phase() == Phase{Phase::Kind::setup}; }));
    ASSERT_TRUE(handedOver) << session.issue().value_or(QString()).toStdString();
    // Well below the 0.8 s that passed, as the exact end depends on when the closing is noticed.
    EXPECT_GT(handedOver->recording.duration, 0.5);
}

TEST_F(WalkthroughWindowTest, CancelledPickerReturnsToSetup)
{
    session.choose();
    ASSERT_EQ(session.phase(), Phase{Phase::Kind::picking});
    // No window is chosen while the picker is open.
    EXPECT_EQ(session.title(), QStringLiteral("App window"));
    QDialog* shown = nullptr;
    // The test holds no pointer to the picker, so it looks for a visible dialog among the
    // application's top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            shown = dialog;
    }
    ASSERT_TRUE(shown);
    shown->reject();
    ASSERT_TRUE(reach(Phase{Phase::Kind::setup}, 2));
    // Cancelling is the user's choice and not an error, so no issue is set.
    EXPECT_FALSE(session.issue());
    EXPECT_FALSE(session.isFinished());
}

TEST_F(WalkthroughWindowTest, WithoutAnX11DisplayTheWindowSourceSaysSo)
{
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    session.choose();
    EXPECT_EQ(session.phase(), Phase{Phase::Kind::picking});
    const bool fell = reach(Phase{Phase::Kind::setup}, 2);
    // Put back before the assertion, which would return from the test on failure and leave the
    // later ones without a display.
    qputenv("DISPLAY", display);
    ASSERT_TRUE(fell);
    EXPECT_EQ(session.issue(), QStringLiteral("Recording a window needs an X11 display, and this session has none."));
    EXPECT_FALSE(session.isFinished());
}

// Outside an isolated session only: the pointer is polled there.
TEST_F(WalkthroughWindowTest, PickedWindowIsRecordedWithTheRealPointerAndClicks)
{
    ASSERT_FALSE(AppInfo::isolatedSession());
    test::TestWindow app(QStringLiteral("Picked window"), QSize(400, 300));
    ASSERT_TRUE(test::listedWindow(app.id()));
    session.choose();
    ASSERT_EQ(session.phase(), Phase{Phase::Kind::picking});
    ASSERT_TRUE(test::pickInDialog(QStringLiteral("Picked window")));
    ASSERT_TRUE(reach(Phase{Phase::Kind::recording}));
    // The pointer is moved in screen coordinates, while events are logged relative to the window.
    // Adding the frame's corner here makes the expected points plain offsets such as (50, 40).
    const QRect frame = test::listedWindow(app.id())->frame;
    test::FakeUser user;
    user.focus(app.id());
    user.movePointer(frame.left() + 50, frame.top() + 40);
    // Each stop lasts long enough for the polling to see the pointer there before it moves on.
    advance(0.2);
    user.movePointer(frame.left() + 150, frame.top() + 100);
    advance(0.2);
    user.button(1, true);
    user.button(1, false);
    advance(0.2);
    user.movePointer(frame.left() + 300, frame.top() + 200);
    advance(0.4);
    session.stop();
    ASSERT_TRUE(advanceUntil([this] { return closes > 0 || session.phase() == Phase{Phase::Kind::setup}; }));
    ASSERT_TRUE(handedOver) << session.issue().value_or(QString()).toStdString();
    const std::vector<InteractionEvent>& events = handedOver->recording.events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().cursorPoint, QPointF(50, 40));
    // Press and release follow each other without a pause, yet they must give exactly one clicked
    // event, at the place where the pointer rested.
    int clicks = 0;
    for (const InteractionEvent& event : events) {
        if (event.clicked) {
            ++clicks;
            EXPECT_EQ(event.cursorPoint, QPointF(150, 100));
        }
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events.back().cursorPoint, QPointF(300, 200));
    EXPECT_EQ(handedOver->recording.viewport, QSizeF(400, 300));
}
