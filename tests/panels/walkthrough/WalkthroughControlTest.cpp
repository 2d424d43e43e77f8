/*
 * Checks the floating recording control, first made directly by its factory and then brought up by
 * a running session. The fixture gives the session a hook that makes the control, and the tests
 * look for the result among the application's top-level widgets, as a user would see it. The last
 * two tests need opposite surroundings, an isolated session and a real desktop, and each asserts
 * its own before doing anything else.
 */
#include "base/AppInfo.h"
#include "capture/ListedWindow.h"
#include "capture/SessionHarness.h"
#include "capture/WindowPicker.h"
#include "panels/walkthrough/WalkthroughHUD.h"
#include "platform/media/FrameReader.h"
#include "platform/screen/AllDesktops.h"
#include "support/TestWindow.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Phase = WalkthroughSession::Phase;

// The shown floating control, when there is one.
QWidget* shownControl()
{
    // Hidden widgets are passed over, so a control that was made but not presented counts as none.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("walkthroughControl") && widget->isVisible())
            return widget;
    return nullptr;
}

class WalkthroughControlTest : public test::SessionHarness {
protected:
    WalkthroughControlTest()
        : SessionHarness(QString())
    {
        // Set before a test starts the session, because both the source kind and the hook are used
        // once a window is chosen.
        session.kind = CaptureSource::Kind::window;
        session.makeControl = [](WalkthroughSession& s) { return WalkthroughHUD::make(s, nullptr); };
    }
};

} // namespace

TEST_F(WalkthroughControlTest, TheFactoryMakesTheControlAtItsTwoWidthsOnEveryDesktop)
{
    for (const bool mic : {true, false}) {
        SCOPED_TRACE(mic);
        session.micEnabled = mic;
        std::unique_ptr<WalkthroughSession::Control> control = WalkthroughHUD::make(session, nullptr);
        EXPECT_EQ(shownControl(), nullptr) << "made, not shown";
        control->present();
        QWidget* shown = shownControl();
        ASSERT_NE(shown, nullptr);
        // The microphone adds 77 to the width, 295 against 218, and leaves the height alone.
        EXPECT_EQ(shown->size(), QSize(mic ? 295 : 218, 50));
        const Qt::WindowFlags flags = shown->windowFlags();
        for (const Qt::WindowType flag :
            {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus})
            EXPECT_TRUE(flags.testFlag(flag));
        EXPECT_TRUE(shown->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_EQ(shown->pos(),
            WalkthroughHUD::origin(QGuiApplication::primaryScreen()->availableGeometry(), shown->width()));
        // In the X11 window manager hints this desktop number means all desktops at once.
        EXPECT_EQ(windowDesktop(shown->winId()), 0xFFFFFFFFu);
        EXPECT_NE(QApplication::activeWindow(), shown);
        // Must go before the next pass, which begins by expecting no shown control.
        control.reset();
        EXPECT_EQ(shownControl(), nullptr);
    }
}

// In an isolated session only.
TEST_F(WalkthroughControlTest, AnIsolatedSessionGetsNoControl)
{
    ASSERT_TRUE(AppInfo::isolatedSession());
    DesktopWindow window;
    window.frame = QRect(0, 0, 400, 300);
    session.chooseWindow(window);
    EXPECT_TRUE(session.isCounting());
    EXPECT_EQ(session.control(), nullptr);
    EXPECT_EQ(shownControl(), nullptr);
}

// Outside an isolated session only: the control shows over the recorded window and stays out of its take.
TEST_F(WalkthroughControlTest, TheControlNeverShowsInTheTake)
{
    ASSERT_FALSE(AppInfo::isolatedSession());
    test::TestWindow app(QStringLiteral("Recorded window"), QSize(400, 300));
    ASSERT_TRUE(test::listedWindow(app.id()));
    session.choose();
    ASSERT_EQ(session.phase(), Phase{Phase::Kind::picking});
    ASSERT_TRUE(test::pickInDialog(QStringLiteral("Recorded window")));
    ASSERT_TRUE(advanceUntil([this] { return session.isCounting(); }));
    QWidget* shown = shownControl();
    ASSERT_NE(shown, nullptr);
    const QRect frame = test::listedWindow(app.id())->frame;
    // Over the middle of the recorded window, on top of it.
    shown->move(frame.center() - QPoint(shown->width() / 2, shown->height() / 2));
    // Done while the countdown still runs, so the overlap is in place from the first recorded
    // frame.
    shown->raise();
    ASSERT_TRUE(advanceUntil([this] { return session.isRecording(); }));
    advance(0.8);
    session.stop();
    EXPECT_EQ(shownControl(), nullptr) << "the control goes when the take stops";
    // A return to setup also ends the wait, so a failed take is reported with the session's issue
    // instead of a bare timeout.
    ASSERT_TRUE(advanceUntil([this] { return closes > 0 || session.phase() == Phase{Phase::Kind::setup}; }));
    ASSERT_TRUE(handedOver) << session.issue().value_or(QString()).toStdString();

    SequentialFrameReader frames(MediaFile{handedOver->recording.rawURL.toLocalFile()});
    int seen = 0;
    while (const std::optional<TimedFrame> picture = frames.next()) {
        ++seen;
        const QImage& image = picture->image;
        // The control is a near-black bar 50 high across the window's middle; the window is blue and yellow.
        const QPoint middle(image.width() / 2, image.height() / 2);
        for (int dx : {-80, -40, 0, 40, 80}) {
            // Offsets are in window units and scaled to the picture: with an 800 wide image of a
            // 400 wide window, 80 becomes 160 pixels. Even the narrow control reaches 109 to each
            // side of the middle, so all five points would land on it.
            const QColor pixel = image.pixelColor(middle + QPoint(dx * image.width() / frame.width(), 0));
            EXPECT_GT(pixel.red() + pixel.green() + pixel.blue(), 90) << "frame " << seen;
        }
    }
    // Without this, a file with no frames would pass, as the loop would check nothing.
    EXPECT_GT(seen, 5);
}
