#include "panels/film/FilmMonitor.h"

#include "editor/ModelFixture.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "support/ModelSeam.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The monitor over the sample project's recording with a camera template, in review once the editor has started,
// shown off screen.
struct Monitor : ::testing::Test {
    ModelFixture fixture;
    VudovaModel& model = *fixture;
    RefreshHub hub;
    std::unique_ptr<FilmMonitor> monitor;

    Monitor()
    {
        hub.follow(model);
        model.start();
        EXPECT_TRUE(until([&] { return model.player() != nullptr; })) << "the sample's recording plays";
        EXPECT_EQ(model.mode(), EditorMode::review);
        model.chooseTemplate(FilmTemplate::orbit);
        EXPECT_TRUE(model.activeFilm());
        monitor = std::make_unique<FilmMonitor>(model, hub, 10);
        monitor->resize(320, 180);
        monitor->show();
    }

    // Runs the event loop, with virtual time moving, until `reached` holds or 15 s have passed.
    bool until(const std::function<bool()>& reached)
    {
        QElapsedTimer real;
        real.start();
        while (!reached()) {
            if (real.elapsed() > 15000)
                return false;
            fixture.clock.advance(0.005);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // Lets everything asked for so far finish, the refresh of the last change first.
    bool drain()
    {
        QCoreApplication::processEvents();
        return until([&] { return monitor->idle(); });
    }
};

} // namespace

TEST_F(Monitor, ThePausedStillIsDrawnAndABurstOfRequestsDrawsAtMostTwice)
{
    ASSERT_TRUE(until([&] { return !monitor->picture().isNull(); }));
    EXPECT_EQ(monitor->picture().size(), QSize(320, 180)) << "the canvas at the display's resolution";
    EXPECT_FALSE(monitor->unavailable());
    ASSERT_TRUE(drain());

    // The worker threads held, so that the burst comes while the first of its frames is being drawn.
    QThreadPool& workers = *QThreadPool::globalInstance();
    QSemaphore held;
    for (int i = 0; i < workers.maxThreadCount(); ++i)
        workers.start([&held] { held.acquire(); });
    const int before = monitor->renders();
    for (int i = 0; i < 20; ++i)
        monitor->refresh();
    EXPECT_EQ(monitor->renders() - before, 1);
    held.release(workers.maxThreadCount());
    ASSERT_TRUE(drain());
    EXPECT_EQ(monitor->renders() - before, 2) << "one frame, then one for everything asked for meanwhile";

    // A canvas wider than 1920 pixels is drawn 1920 across, by a renderer made for the new size; the last frame
    // stays until then.
    monitor->resize(2400, 1350);
    EXPECT_EQ(monitor->picture().size(), QSize(320, 180));
    ASSERT_TRUE(until([&] { return monitor->picture().size() == QSize(1920, 1080); }));
    EXPECT_FALSE(monitor->unavailable());
}

// The recording's movie gone from disk: its stills cannot be read, which the monitor tells without the error's text.
TEST_F(Monitor, AnUnreadableRecordingOffersUseOriginalWhichSwitchesTheTemplateOff)
{
    ASSERT_TRUE(until([&] { return !monitor->picture().isNull(); }));
    const Recording kept = *model.recording();
    Recording gone = kept;
    gone.rawURL = QUrl::fromLocalFile(QStringLiteral("/elsewhere/missing.mp4"));
    // Each change of recording draws the still in hand again; the still of the next position is read from it.
    const auto lose = [&](double at) {
        seam(model).setRecording(gone);
        ASSERT_TRUE(drain());
        model.seek(at);
        ASSERT_TRUE(until([&] { return monitor->unavailable(); }));
    };
    lose(1);
    EXPECT_TRUE(monitor->notice().isVisibleTo(monitor.get()));
    EXPECT_TRUE(monitor->rect().contains(monitor->notice().geometry()));
    const auto* words = monitor->notice().findChild<QLabel*>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text(), QStringLiteral("Couldn\u2019t preview this template."));
    EXPECT_EQ(monitor->useOriginal().text(), QStringLiteral("Use Original"));

    // The next frame drawn takes the notice away.
    seam(model).setRecording(kept);
    ASSERT_TRUE(until([&] { return !monitor->unavailable(); }));
    EXPECT_FALSE(monitor->notice().isVisibleTo(monitor.get()));

    lose(3);
    const std::size_t steps = model.history().undoCount();
    QTest::mouseClick(&monitor->useOriginal(), Qt::LeftButton);
    EXPECT_FALSE(model.activeFilm());
    EXPECT_EQ(model.undoName(), QStringLiteral("Change Template"));
    EXPECT_EQ(model.history().undoCount(), steps + 1);
}
