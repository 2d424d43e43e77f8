/*
 * Plays generated movies in the real sample player and checks its clock, chapters, scrubber and
 * fallback. The Playback object holds the position, the player and the one-time automatic start,
 * while the SampleMovie widget acts on it, so tests move the widget and read the time from
 * Playback. Loading takes a while, so a test shows the movie, waits for loaded() and only then
 * checks whether it failed. The last test needs no window and probes the shipped movie file
 * instead.
 */
#include "panels/newvideo/SampleMovie.h"

#include "MediaFixtures.h"
#include "base/Clock.h"
#include "model/ResourceFiles.h"
#include "model/SampleProject.h"
#include "panels/newvideo/SampleScrubber.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/media/MediaInfo.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Motion.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// The player in a window of its own, active, on a silent output that keeps real time.
class SampleMovieTest : public ::testing::Test {
protected:
    // The window must be active, because the movie starts by itself only there. Settings such as
    // autoplayPending have to be made before this call. A failed ASSERT in here leaves this helper
    // but not the test that called it.
    void show(std::optional<QString> movie)
    {
        view = new SampleMovie(playback, SampleProject::script(), std::move(movie));
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(view);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Ends on success or on failure, so that a broken movie does not use up the whole wait. The
    // caller still has to ask failed() to tell the two apart.
    bool loaded()
    {
        return test::eventually([&] { return playback.player() || view->failed(); });
    }

    KitButton* button(const QString& name) const
    {
        for (KitButton* candidate : view->findChildren<KitButton*>())
            if (candidate->accessibleName() == name)
                return candidate;
        return nullptr;
    }
    // Reads the first label found in the player, so a label added before the clock would be picked
    // up instead.
    QString clock() const { return view->findChild<KitLabel*>()->text(); }

    test::TempDir dir;
    // The engine is made by a factory. Its output is silent but follows the system clock, so the
    // tests that wait for playback take real time.
    SampleMovie::Playback playback{
        [] { return std::make_shared<AudioEngine>(std::make_unique<NullAudioOutput>(Clock::system())); }};
    // Declared after playback, so the window, and with it the player widget it owns, is destroyed
    // while playback still exists.
    QWidget window;
    SampleMovie* view = nullptr;
};

} // namespace

TEST_F(SampleMovieTest, AMovieShorterThanTheScriptEndsAtItsOwnEnd)
{
    // 10 s of pictures against the sample's 15 s script: the player stops its time at 10 s.
    const QString movie = dir.file(QStringLiteral("short.mp4"));
    test::writeIndexedMovie(movie, 100, 10);
    show(movie);
    ASSERT_TRUE(loaded());
    ASSERT_FALSE(view->failed());
    EXPECT_TRUE(view->playing()) << "it starts by itself in the active window";
    EXPECT_FALSE(playback.autoplayPending());
    // Leaves half a second of pictures to play, which keeps the wait short. The jump pauses, so
    // toggle() is needed to start again.
    view->seek(9.5);
    EXPECT_FALSE(view->playing()) << "a jump pauses";
    view->toggle();
    ASSERT_TRUE(test::eventually([&] { return !view->playing(); }, 5000)) << "the movie never ended";
    EXPECT_TRUE(view->ended());
    // At the end the position moves to the script's length, 15 s, although the pictures stopped at
    // 10 s, so the clock and scrubber show a finished sample.
    EXPECT_DOUBLE_EQ(playback.time(), 15.0);
    EXPECT_EQ(clock(), QStringLiteral("00:15"));
    ASSERT_NE(button(QStringLiteral("Replay sample")), nullptr);

    button(QStringLiteral("Replay sample"))->click();
    // The upper bound rules out the old position of 15 s, and the lower one shows that time is
    // running again.
    ASSERT_TRUE(test::eventually([&] { return playback.time() > 0 && playback.time() < 2; }, 5000))
        << "replay starts from the beginning";
}

TEST_F(SampleMovieTest, ReducedMotionPausesAPlayingMovieWhereItStandsAndNeverRestartsIt)
{
    const QString movie = dir.file(QStringLiteral("sample.mp4"));
    test::writeIndexedMovie(movie, 150, 10);
    show(movie);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(view->playing());
    // Waits until the movie has moved, so that pausing where it stands can be told from going back
    // to zero.
    ASSERT_TRUE(test::eventually([&] { return playback.time() > 0.2; }, 5000));
    Motion::setReduced(true);
    const double stopped = playback.time();
    EXPECT_FALSE(view->playing());
    // The setting is shared by the whole process and must be put back for later tests. No ASSERT
    // stands in between, so this line is reached even if a check fails.
    Motion::setReduced(false);
    EXPECT_FALSE(view->playing()) << "the automatic start is used up";
    EXPECT_DOUBLE_EQ(playback.time(), stopped);
}

TEST_F(SampleMovieTest, ChaptersAndTheScrubberJumpAndPause)
{
    const QString movie = dir.file(QStringLiteral("sample.mp4"));
    test::writeIndexedMovie(movie, 150, 10);
    // Turned off before the player is shown, so the position changes only through the jumps made
    // here.
    playback.setAutoplayPending(false);
    show(movie);
    ASSERT_TRUE(loaded());
    QMenu* chapters = button(QStringLiteral("Jump to a step in the sample"))->menu();
    ASSERT_NE(chapters, nullptr);
    QStringList labels;
    for (QAction* item : chapters->actions())
        labels.append(item->text());
    EXPECT_EQ(labels.front(), QStringLiteral("Open dashboard"));
    EXPECT_EQ(labels.at(4), QStringLiteral("Zoom into chart"));
    EXPECT_EQ(labels.back(), QStringLiteral("Hold final frame"));
    chapters->actions().at(4)->trigger();
    // The fifth chapter begins at 10.5 s. The clock drops the fraction and shows 00:10, and the
    // jump also ticks the chapter in the menu.
    EXPECT_DOUBLE_EQ(playback.time(), 10.5);
    EXPECT_FALSE(view->playing());
    EXPECT_EQ(clock(), QStringLiteral("00:10"));
    EXPECT_TRUE(chapters->actions().at(4)->isChecked());

    auto* scrubber = view->findChild<SampleScrubber*>();
    // Half a second before the end is less than one key step, so the step is cut off at 15. The
    // same holds for 0.4 s and the start.
    view->seek(14.5);
    QTest::keyClick(scrubber, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(playback.time(), 15.0) << "not beyond the end";
    view->seek(0.4);
    QTest::keyClick(scrubber, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(playback.time(), 0.0);
    // A click on the last pixel gives exactly the end and one on pixel 1 exactly the start, so
    // both ends can be reached with the mouse.
    QTest::mouseClick(scrubber, Qt::LeftButton, {}, QPoint(scrubber->width() - 1, scrubber->height() / 2));
    EXPECT_DOUBLE_EQ(playback.time(), 15.0);
    QTest::mouseClick(scrubber, Qt::LeftButton, {}, QPoint(1, scrubber->height() / 2));
    EXPECT_DOUBLE_EQ(playback.time(), 0.0);

    // To a screen reader the scrubber is a slider over the script's length that reads and sets the position.
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(scrubber);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Sample position"));
    ASSERT_NE(slider->valueInterface(), nullptr);
    EXPECT_DOUBLE_EQ(slider->valueInterface()->maximumValue().toDouble(), 15.0);
    slider->valueInterface()->setCurrentValue(10.5);
    EXPECT_DOUBLE_EQ(playback.time(), 10.5);
    EXPECT_DOUBLE_EQ(slider->valueInterface()->currentValue().toDouble(), 10.5);
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("00:10"));
    // A value from assistive software is limited to the script's length just like a key or a
    // click.
    slider->valueInterface()->setCurrentValue(99.0);
    EXPECT_DOUBLE_EQ(playback.time(), 15.0) << "not beyond the end";
}

// Without a path the failure is known at once, so there is no wait for loading. The controls stay
// in place but are disabled.
TEST_F(SampleMovieTest, WithoutTheMovieItSaysSoAndOffersNothingToPress)
{
    show(std::nullopt);
    EXPECT_TRUE(view->failed());
    for (const char* name : {"Play sample", "Jump to a step in the sample", "Play with voiceover"})
        EXPECT_FALSE(button(QString::fromUtf8(name))->isEnabled()) << name;
    EXPECT_FALSE(view->findChild<SampleScrubber*>()->isEnabled());
    // Called directly, past the disabled button, since other code can do the same; it must do
    // nothing without a movie.
    view->toggle();
    EXPECT_FALSE(view->playing());
}

TEST(SampleMovieFile, TheShippedMovieLastsAsLongAsTheSampleScriptAndStaysSmall)
{
    const QString path = resourcePath(QStringLiteral("Velmora.mp4"));
    const MediaInfo info = probeMedia(path);
    // Guards the reads of info.video below, which need a value.
    ASSERT_TRUE(info.video);
    const double frame = 1 / info.video->frameRate;
    // Sound and script are timed together, so the movie may differ from the script by at most one
    // of its own frames.
    EXPECT_NEAR(info.video->duration, SampleProject::script().totalDuration(), frame);
    EXPECT_TRUE(info.audio) << "the movie carries its narration";
    EXPECT_LT(QFileInfo(path).size(), 3'000'000);
}
