/*
 * Drives the timeline pane on a real model and checks its wiring both ways: clicks, keys and drags
 * have to reach the model, and model changes have to show in the canvas, the track labels and the
 * transport bar. A test acts, usually calls settle() so that queued refreshes run, then reads the
 * model or the widgets. Time and place are tied by x = 12 + seconds * scale, so pointer positions
 * are computed from the canvas's current scale. Long work is imitated through the model seam,
 * whose progress label locks many of the controls.
 */
#include "panels/timeline/TimelinePane.h"

#include "editor/ModelFixture.h"
#include "panels/timeline/MusicLane.h"
#include "panels/timeline/NarrationButtons.h"
#include "panels/timeline/PlayButton.h"
#include "panels/timeline/Playhead.h"
#include "panels/timeline/TrackCanvas.h"
#include "panels/timeline/TrackLabels.h"
#include "panels/timeline/TransportBar.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/MediaFixtures.h"
#include "shell/kit/Appearance.h"
#include "shell/kit/Format.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrava;

namespace {

// The pane on a real model, shown off screen at the width of an editor window's timeline.
class TimelinePaneTest : public ::testing::Test {
protected:
    // The window gets its size before it is shown and the pane is resized to match, so the first
    // settled layout already has the final viewport width. The tests derive their scale from that
    // width.
    TimelinePaneTest()
    {
        hub.follow(model());
        pane = new TimelinePane(model(), hub, &window);
        window.resize(1200, 320);
        pane->resize(window.size());
        window.show();
        settle();
    }

    VudovaModel& model() { return *fixture; }
    TrackCanvas& canvas() { return pane->canvas(); }
    double scale() { return canvas().geometry().scale; }
    int scroll() { return pane->scroller().horizontalScrollBar()->value(); }

    // Run after an action and before reading widgets, as refreshes may still be queued. The second
    // pass picks up work that the first one leaves behind.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The control whose accessible name is `name`.
    template <typename T = QWidget> T* control(const QString& name)
    {
        // Accessible names change with state, so a lookup needs the name of the moment: "Disable
        // Captions" finds nothing once captions are off. A null result also serves the tests as
        // proof that a control is not shown, because hidden widgets are skipped.
        for (T* widget : pane->findChildren<T*>())
            if (widget->accessibleName() == name && widget->isVisibleTo(pane))
                return widget;
        return nullptr;
    }

    // A click on the ruler at canvas x.
    void clickRuler(double x)
    {
        // A click lands on a whole pixel, so the time sought can differ slightly from the one
        // asked for. Callers therefore allow 1 / scale(), the time that one pixel covers.
        QTest::mouseClick(&canvas(), Qt::LeftButton, {}, QPoint(int(std::lround(x)), 10));
        settle();
    }

    // Members are destroyed in reverse order: the window goes first and deletes the pane as its
    // child, while the hub and the model that the pane was built on are still alive.
    test::ModelFixture fixture;
    RefreshHub hub;
    QWidget window;
    TimelinePane* pane = nullptr;
};

TEST_F(TimelinePaneTest, AClickOnTheRulerSeeksToTheTimeUnderThePointer)
{
    const double duration = model().duration();
    ASSERT_GT(duration, 4);
    // The 24 points are a margin of 12 on each side. Time 0 stands at x = 12 and the end of the
    // video 12 points before the right edge.
    EXPECT_DOUBLE_EQ(scale(), (pane->scroller().viewport()->width() - 24) / duration);
    EXPECT_EQ(canvas().width(), pane->scroller().viewport()->width()) << "zoom 1 fits the whole video";

    clickRuler(12 + 2 * scale());
    EXPECT_NEAR(model().playhead(), 2, 1 / scale());
    EXPECT_EQ(pane->transport().timeText(), Format::timecode(model().playhead()));
    clickRuler(12);
    EXPECT_DOUBLE_EQ(model().playhead(), 0);
    // The last pixel lies 11 points to the right of the video's end, inside the right margin, so
    // the unclamped time would be longer than the video.
    clickRuler(canvas().width() - 1);
    EXPECT_DOUBLE_EQ(model().playhead(), duration) << "beyond the end seeks to the end";

    // Playback has to be running before the click, or the check that seeking pauses would pass
    // without proving anything.
    model().play();
    settle();
    clickRuler(12 + 1 * scale());
    EXPECT_FALSE(model().isPlaying()) << "seeking pauses playback";
    EXPECT_NEAR(model().playhead(), 1, 1 / scale());
}

TEST_F(TimelinePaneTest, ThePlayheadFollowsTheClockWithoutRefreshingThePane)
{
    // The count is taken before playback starts, so a refresh caused by starting to play would be
    // noticed as well as one per tick.
    const int refreshes = pane->refreshes();
    model().play();
    settle();
    for (int tick = 0; tick < 20; ++tick) {
        // The fixture's clock moves only when told to: 20 ticks of 0.1 s make about 2 s of
        // playback, however fast the test runs.
        fixture.clock.advance(0.1);
        settle();
    }
    const double at = model().playhead();
    ASSERT_GT(at, 1);
    const Playhead& head = canvas().playhead();
    // The playhead's middle, not its left edge, marks the time, hence the half width taken off.
    EXPECT_EQ(head.x(), int(std::lround(12 + at * scale() - Playhead::width / 2)));
    EXPECT_EQ(head.height(), 200);
    EXPECT_EQ(pane->transport().timeText().left(4), QStringLiteral("00:0"));
    EXPECT_EQ(pane->refreshes(), refreshes) << "only the playhead and the time moved";
    model().pause();
}

TEST_F(TimelinePaneTest, ZoomWidensTheCanvasAndCentresThePlayheadHeldToOneToFour)
{
    const double fitted = scale();
    // At 70 % of the video and zoom 2 the playhead stands about 1.4 viewports from the left.
    // Centring it needs a scroll of roughly 0.9 viewports, clearly above 0 and still within the
    // canvas. A playhead near the start would leave the scroll at 0 and show nothing.
    model().seek(model().duration() * 0.7);
    model().setTimelineZoom(2);
    settle();
    EXPECT_DOUBLE_EQ(scale(), 2 * fitted);
    const double width = pane->scroller().viewport()->width();
    EXPECT_EQ(scroll(), int(std::lround(canvas().geometry().centredOffset(model().playhead(), width))));
    EXPECT_GT(scroll(), 0);

    // Zero and negative zooms would give a scale that cannot be divided by or that runs backwards.
    // NaN is listed separately because comparisons with it are false, so a plain minimum and
    // maximum can let it through.
    for (double zoom : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(zoom);
        model().setTimelineZoom(zoom);
        settle();
        EXPECT_DOUBLE_EQ(scale(), fitted);
        EXPECT_EQ(scroll(), 0);
        clickRuler(12 + 3 * fitted);
        EXPECT_NEAR(model().playhead(), 3, 1 / fitted) << "the seek divides by a held scale";
    }
}

TEST_F(TimelinePaneTest, TrackSwitchesAreOneUndoStepEachAndLockWithTheScript)
{
    auto* captions = control<KitButton>(QStringLiteral("Disable Captions"));
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(captions->toolTip(), QStringLiteral("Disable captions for preview and export"));
    EXPECT_EQ(captions->symbol(), QStringLiteral("eye"));
    // The same button stays and takes a new name, symbol and tooltip, so the pointer found under
    // the old name remains usable. The name tells what a click will do, while the symbol shows the
    // present state.
    captions->click();
    settle();
    EXPECT_FALSE(model().settings().captionsEnabled);
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Toggle Track"));
    EXPECT_EQ(captions->accessibleName(), QStringLiteral("Enable Captions"));
    EXPECT_EQ(captions->symbol(), QStringLiteral("eye.slash"));
    EXPECT_EQ(captions->toolTip(), QStringLiteral("Enable captions for preview and export"));

    auto* voice = control<KitButton>(QStringLiteral("Disable Voice"));
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->symbol(), QStringLiteral("speaker.wave.2"));
    EXPECT_EQ(control(QStringLiteral("Music settings")), nullptr) << "no music row without music";

    // The label alone puts the model into its locked state, so no website is read here. Clearing
    // it with nullopt has to give the switches back.
    seam(model()).setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    EXPECT_FALSE(voice->isEnabled());
    EXPECT_FALSE(captions->isEnabled());
    seam(model()).setProgressLabel(std::nullopt);
    settle();
    EXPECT_TRUE(voice->isEnabled());
}

TEST_F(TimelinePaneTest, TheToggleCollapsesTheTrackArea)
{
    KitButton& toggle = pane->transport().toggle();
    EXPECT_EQ(toggle.accessibleName(), QStringLiteral("Collapse timeline"));
    EXPECT_EQ(toggle.symbol(), QStringLiteral("chevron.down"));
    toggle.click();
    settle();
    EXPECT_FALSE(model().tracksOpen());
    EXPECT_EQ(toggle.accessibleName(), QStringLiteral("Show timeline"));
    EXPECT_EQ(toggle.symbol(), QStringLiteral("chevron.up"));
    // Looked up by object name because findChild also returns hidden widgets, whereas control()
    // would miss the area once it has collapsed.
    QWidget* area = pane->findChild<QWidget*>(QStringLiteral("trackArea"));
    ASSERT_NE(area, nullptr);
    // The height changes over time, so the test polls for the end state for up to 3 s instead of
    // reading it after one settle.
    EXPECT_TRUE(test::eventually([&] { return !area->isVisible(); }, 3000)) << "collapsed to nothing";
    EXPECT_EQ(control(QStringLiteral("Zoom in")), nullptr) << "no zoom controls while collapsed";
    toggle.click();
    EXPECT_TRUE(test::eventually([&] { return area->height() == 200; }, 3000));
}

// The readout and the other texts of the transport bar take the new appearance's colours at once: light text on the
// dark panel, dark text on the light one.
TEST_F(TimelinePaneTest, TheTransportTextsFollowTheAppearance)
{
    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        applyAppearance(appearance);
        settle();
        int seen = 0;
        for (const QLabel* label : pane->transport().findChildren<QLabel*>()) {
            if (!label->isVisibleTo(pane) || label->text().isEmpty())
                continue;
            // Counted so that the test cannot pass by finding no labels, as the colour check sits
            // inside a loop that skips hidden and empty ones.
            ++seen;
            // WindowText is the text colour of a label. A lightness above 0.5 counts as light
            // text, which is expected exactly when the appearance is dark.
            const double lightness = label->palette().color(QPalette::WindowText).lightnessF();
            EXPECT_EQ(lightness > 0.5, appearance == Appearance::dark) << label->text().toStdString();
        }
        EXPECT_GE(seen, 3) << "the readout's time, slash and length";
    }
}

TEST_F(TimelinePaneTest, AnEmptyProjectLastsNothing)
{
    EXPECT_EQ(pane->transport().lengthText(), Format::timecode(model().duration()));
    // The first step is read anew in each round, since deleting shifts the rest forward. The loop
    // ends only because each deletion really shortens the script.
    while (!model().script().steps.empty())
        model().deleteStep(model().script().steps.front().id);
    settle();
    EXPECT_EQ(pane->transport().lengthText(), QStringLiteral("00:00.0"));
}

TEST_F(TimelinePaneTest, TransportButtonsReachTheModel)
{
    const std::vector<double> starts = model().script().startTimes();
    ASSERT_GE(starts.size(), 2U);
    control<QAbstractButton>(QStringLiteral("Next scene"))->click();
    // Read straight after the click without settling: the button changes the model at once, and
    // only the widgets wait for a refresh.
    EXPECT_DOUBLE_EQ(model().playhead(), starts[1]);
    control<QAbstractButton>(QStringLiteral("Previous scene"))->click();
    EXPECT_DOUBLE_EQ(model().playhead(), 0);

    auto* loop = control<KitButton>(QStringLiteral("Loop is off"));
    ASSERT_NE(loop, nullptr);
    loop->click();
    settle();
    EXPECT_TRUE(model().loops());
    EXPECT_EQ(loop->accessibleName(), QStringLiteral("Loop is on"));

    PlayButton& play = pane->transport().play();
    play.click();
    settle();
    EXPECT_TRUE(model().isPlaying());
    EXPECT_EQ(play.accessibleName(), QStringLiteral("Pause"));
    play.click();
    settle();
    EXPECT_FALSE(model().isPlaying());

    auto* zoomIn = control<QAbstractButton>(QStringLiteral("Zoom in"));
    // More presses than needed: from zoom 1, at the step of 0.5 that "Zoom out" shows below, six
    // reach 4 and the last two have to be held there.
    for (int press = 0; press < 8; ++press)
        zoomIn->click();
    EXPECT_DOUBLE_EQ(model().timelineZoom(), 4);
    settle();
    EXPECT_NEAR(pane->transport().zoom().number(), 4, 0.01);
    control<QAbstractButton>(QStringLiteral("Zoom out"))->click();
    EXPECT_DOUBLE_EQ(model().timelineZoom(), 3.5);

    // The zoom was 3.5 just before, so the slider has to go on showing 3.5 and not fall back to 1
    // or take the NaN.
    model().setTimelineZoom(std::numeric_limits<double>::quiet_NaN());
    settle();
    EXPECT_NEAR(pane->transport().zoom().number(), 3.5, 0.01) << "a zoom that is not a number is refused";
    EXPECT_EQ(control(QStringLiteral("Split scene at playhead")), nullptr) << "no split without a recording";
}

TEST_F(TimelinePaneTest, TheLockDisablesPlaybackAndOffersToCancelTheVideo)
{
    // Key handling depends on the active window, so the test stops here if the window does not
    // become active, instead of failing later on Space.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Sent to the window and not to the play button, which shows that Space works without the
    // button having the focus.
    QTest::keyClick(&window, Qt::Key_Space);
    settle();
    EXPECT_TRUE(model().isPlaying()) << "Space plays";
    QTest::keyClick(&window, Qt::Key_Space);
    settle();
    EXPECT_FALSE(model().isPlaying());
    ASSERT_NE(control(QStringLiteral("Run scenes")), nullptr);
    EXPECT_TRUE(control(QStringLiteral("Run scenes"))->isEnabled());

    seam(model()).setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    // The two buttons take turns: the lock hides "Run scenes" and shows "Cancel video", which has
    // to stay enabled because it is the way out of the lock.
    EXPECT_EQ(control(QStringLiteral("Run scenes")), nullptr);
    ASSERT_NE(control(QStringLiteral("Cancel video")), nullptr);
    EXPECT_TRUE(control(QStringLiteral("Cancel video"))->isEnabled());
    EXPECT_FALSE(pane->transport().play().isEnabled());
    EXPECT_FALSE(control(QStringLiteral("Next scene"))->isEnabled());
    EXPECT_FALSE(control(QStringLiteral("Zoom in"))->isEnabled());
    EXPECT_TRUE(pane->transport().toggle().isEnabled());
    QTest::keyClick(&window, Qt::Key_Space);
    settle();
    EXPECT_FALSE(model().isPlaying()) << "Space follows its button";

    clickRuler(12 + 2 * scale());
    EXPECT_NEAR(model().playhead(), 2, 1 / scale()) << "seeking still works while locked";

    seam(model()).setProgressLabel(std::nullopt);
    settle();
    EXPECT_NE(control(QStringLiteral("Run scenes")), nullptr) << "the record button comes back";
    EXPECT_TRUE(pane->transport().play().isEnabled());
}

TEST_F(TimelinePaneTest, AddNarrationOpensTheLineEditorOfTheSelectedOrFirstScene)
{
    NarrationButtons& buttons = canvas().narration();
    EXPECT_FALSE(buttons.isVisibleTo(pane)) << "the sample is narrated";
    DemoScript script = model().script();
    for (DemoStep& step : script.steps)
        step.narration.reset();
    seam(model()).setScript(script);
    // With the selection cleared, the button has to fall back to the first scene. The selected
    // scene is tried further down.
    seam(model()).setSelectedStepID(std::nullopt);
    settle();
    ASSERT_TRUE(buttons.isVisibleTo(pane));
    EXPECT_EQ(buttons.pos(), QPoint(12, 148));
    EXPECT_EQ(control(QStringLiteral("Write with AI")), nullptr) << "only for a recorded walkthrough";

    std::vector<QUuid> edited;
    pane->setLineEditor([&edited](VudovaModel&, const QUuid& step) {
        edited.push_back(step);
        return new QWidget;
    });
    buttons.addButton().click();
    ASSERT_EQ(edited, std::vector<QUuid>{script.steps.front().id}) << "no selection: the first scene";
    EXPECT_EQ(buttons.addingLine(), script.steps.front().id);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(QString::fromLatin1(popup->metaObject()->className()).contains(QStringLiteral("Popover")));
    popup->close();
    settle();
    EXPECT_FALSE(buttons.addingLine().has_value()) << "closing the popover ends the line";

    // No settle follows, so the click has to use the selection as it is at that moment and not one
    // remembered from the last refresh.
    seam(model()).setSelectedStepID(script.steps.back().id);
    buttons.addButton().click();
    EXPECT_EQ(edited.back(), script.steps.back().id);
    QApplication::activePopupWidget()->close();

    seam(model()).setProgressLabel(QStringLiteral("Reading website…"));
    settle();
    EXPECT_FALSE(buttons.addButton().isEnabled()) << "locked";
}

TEST_F(TimelinePaneTest, MusicAddsARowWithItsMuteSwitchAndThirtyPoints)
{
    QWidget* area = pane->findChild<QWidget*>(QStringLiteral("trackArea"));
    EXPECT_EQ(area->height(), 200);
    // A file outside the scratch folder, which the track never deletes.
    MusicTrack track{{}, {}, Scratch::Media(QStringLiteral("/elsewhere/morning.mp3")), {}};
    track.info.title = QStringLiteral("Bright morning");
    track.info.duration = 20;
    seam(model()).setMusicTrack(track);
    settle();
    // The music row adds 30 points to the 200 of the other tracks. The area grows gradually, so
    // its height is polled.
    EXPECT_TRUE(test::eventually([&] { return area->height() == 230; }, 3000));
    EXPECT_EQ(canvas().height(), 230);
    ASSERT_NE(control(QStringLiteral("Music settings")), nullptr);
    auto* mute = control<KitButton>(QStringLiteral("Mute music"));
    ASSERT_NE(mute, nullptr);
    mute->click();
    settle();
    EXPECT_FALSE(model().music()->info.enabled);
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Toggle Music"));
    EXPECT_EQ(mute->accessibleName(), QStringLiteral("Unmute music"));
    EXPECT_EQ(mute->symbol(), QStringLiteral("speaker.slash"));

    static_cast<QAbstractButton*>(control(QStringLiteral("Music settings")))->click();
    EXPECT_TRUE(model().showMusic());

    seam(model()).setMusicTrack(std::nullopt);
    settle();
    EXPECT_TRUE(test::eventually([&] { return area->height() == 200; }, 3000));
    EXPECT_EQ(control(QStringLiteral("Music settings")), nullptr);
}

TEST_F(TimelinePaneTest, TheMusicLaneSpansTheVideoAndSeeksWhereItIsPressed)
{
    test::TempDir folder;
    const QString file = folder.file(QStringLiteral("bed.wav"));
    writeAudioFile(file, AudioFileKind::floatWav, test::tone(4, 440, 0.4f));
    model().importMusic(QUrl::fromLocalFile(file));
    // The import finishes in the background. Waiting for both conditions matters: the model is
    // also not busy before the import begins, and then it has no music.
    ASSERT_TRUE(test::eventually([&] { return !model().musicBusy() && model().music(); }, 5000));
    settle();
    MusicLane* lane = canvas().music();
    ASSERT_NE(lane, nullptr);
    // The width comes from the video's duration, not from the 4 s of the file. The lane's top at
    // 194 and height of 26 end at 220, inside the canvas of 230 points.
    EXPECT_EQ(lane->geometry(), QRect(12, 194, int(std::lround(scale() * model().duration())), 26));
    EXPECT_EQ(lane->toolTip(), QStringLiteral("bed"));
    EXPECT_EQ(lane->accessibleName(), QStringLiteral("Background music, bed"));
    EXPECT_TRUE(test::eventually([&] { return lane->levels().size() == 512; }, 5000)) << "4 s of music, 512 levels";

    // Through the window system: a click pauses and seeks, a drag follows the pointer and stops at the end.
    QWindow* handle = window.windowHandle();
    const auto at
        = [&](double seconds) { return lane->mapTo(&window, QPoint(int(std::lround(seconds * scale())), 13)); };
    model().play();
    settle();
    QTest::mouseClick(handle, Qt::LeftButton, {}, at(1.5));
    settle();
    EXPECT_FALSE(model().isPlaying());
    EXPECT_NEAR(model().playhead(), 1.5, 1 / scale());
    QTest::mousePress(handle, Qt::LeftButton, {}, at(1));
    QTest::mouseMove(handle, at(2.5));
    EXPECT_NEAR(model().playhead(), 2.5, 1 / scale());
    // Eight points beyond the lane's right edge, where the time would exceed the duration. The
    // drag goes on outside the lane because a pressed widget keeps receiving the mouse moves.
    QTest::mouseMove(handle, lane->mapTo(&window, QPoint(lane->width() + 8, 13)));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, lane->mapTo(&window, QPoint(lane->width() + 8, 13)));
    settle();
    EXPECT_DOUBLE_EQ(model().playhead(), model().duration());

    model().toggleMusic(false);
    settle();
    EXPECT_DOUBLE_EQ(lane->opacity(), 0.35) << "muted music is dimmed";
    // The canvas drops the lane with the music, so `lane` is not used after this.
    model().removeMusic();
    settle();
    EXPECT_EQ(canvas().music(), nullptr);
}

TEST_F(TimelinePaneTest, TheVoiceRowReadsDraftOnlyUntilVoiceIsMade)
{
    ASSERT_FALSE(model().pendingVoiceSteps().empty()) << "the sample's lines have no clips before it starts";
    ASSERT_TRUE(model().currentVoice().empty());
    EXPECT_TRUE(TrackLabels::draftOnly(model()));
    // The arguments name the scene being spoken, how many are done and how many there are.
    // Draft-only has to give way during generation and return after a failure, since a failure
    // leaves no voice behind.
    model().setVoiceState(VoiceState::generating(model().script().steps.front().id, 0, 1));
    EXPECT_FALSE(TrackLabels::draftOnly(model())) << "not while voice is being made";
    model().setVoiceState(VoiceState::failed(QStringLiteral("No key.")));
    EXPECT_TRUE(TrackLabels::draftOnly(model()));
}

} // namespace
