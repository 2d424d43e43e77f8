/*
 * Drives an editor window with the stage in its centre and checks what the canvas, the header and
 * the status line show for a given model state. A test changes the model through its own methods,
 * or through seam() to set a state directly, lets queued work run with settle(), and then reads
 * the widgets. Results that need time are polled with eventually(), and the panel animation is
 * sampled on a clock that the test steps. The fixture is built anew for each test, so model
 * changes do not carry over, but the static Motion setting has to be put back by hand.
 */
#include "panels/stage/StageView.h"

#include "editor/ModelFixture.h"
#include "panels/film/FilmMonitor.h"
#include "panels/stage/AddressBox.h"
#include "panels/stage/LiveContent.h"
#include "panels/stage/PlayerView.h"
#include "panels/stage/StageCanvas.h"
#include "panels/stage/StageHeader.h"
#include "panels/stage/StatusLine.h"
#include "render/VudovaScene.h"
#include "shell/VudovaView.h"
#include "shell/kit/FormatPicker.h"
#include "shell/kit/FramingPicker.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Motion.h"
#include "shell/kit/TabularLabel.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kestrava;

namespace {

// Runs the animations of the thread on a clock the test moves, for as long as it lives.
class SteppedAnimations : public QAnimationDriver {
public:
    // Animations run on this driver from construction to destruction, so the enclosing scope
    // decides which part of a test has stepped time.
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }

    void step(qint64 milliseconds)
    {
        // The time moves before advance(), because the animations read elapsed() while they are
        // being advanced; the other way round they would lag one step behind.
        now_ += milliseconds;
        advance();
    }
    // Replaces the driver's own running time, so between two steps an animation stands still
    // however long the test takes.
    qint64 elapsed() const override { return now_; }

private:
    qint64 now_ = 0;
};

// The editor window of a browserless model with the stage in its centre column, shown off screen.
class StageViewTest : public testing::Test {
protected:
    StageViewTest()
        : view(*fixture, UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {})
    {
        // The stage needs the view's hub, so the view has to exist first. The fixture keeps a
        // plain pointer for access and does not delete the stage itself.
        stage = new StageView(*fixture, view.hub());
        view.setStage(stage);
        view.show();
        view.activateWindow();
        // Keyboard focus needs an active window, which the address field tests rely on. A fatal
        // assertion cannot be used in a constructor, so a failure here is recorded and the test
        // body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        settle();
    }

    VudovaModel& model() { return *fixture; }
    StageHeader& header() { return stage->header(); }
    StatusLine& status() { return header().status(); }
    StageCanvas& canvas() { return stage->canvas(); }

    // The second pass picks up work that the first one queued. Neither pass waits for timers still
    // to come, so anything that takes time needs eventually() or the stepped clock.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Writes the failure straight into the step statuses under the step's id, so no run is needed
    // and the run state stays as it was.
    void fail(const DemoStep& step)
    {
        seam(model()).editStepStatus(
            [&](StepStatuses& statuses) { statuses[step.id] = StepStatus::failed(QStringLiteral("No target.")); });
    }

    // The order of these members matters: the view is built from the folder and the model, and as
    // members are destroyed in reverse, it goes before both.
    test::TempDir dir;
    test::ModelFixture fixture;
    VudovaView view;
    StageView* stage = nullptr;
};

TEST_F(StageViewTest, TheCanvasFillsTheColumnInTheProjectsShapeAndFocusModeDropsTheHeader)
{
    ASSERT_TRUE(header().isVisible());
    const QWidget& area = *canvas().parentWidget();
    // Centring may be off by a pixel because odd leftovers cannot be split evenly, but at least
    // one side must fill the padded area exactly. The shape check allows for a rounded height: 711
    // wide asks for 399.94 and gets 400.
    const auto fitted = [&](QMargins padding) {
        const QRect inside = area.rect().marginsRemoved(padding);
        const QRect box = canvas().geometry();
        const bool centred = std::abs(box.center().x() - inside.center().x()) <= 1
            && std::abs(box.center().y() - inside.center().y()) <= 1;
        const bool touches = box.width() == inside.width() || box.height() == inside.height();
        return centred && touches && std::abs(box.width() * 9.0 / 16 - box.height()) <= 1;
    };
    EXPECT_TRUE(fitted(QMargins(14, 0, 14, 16)));

    model().setFocusMode(true);
    settle();
    EXPECT_FALSE(header().isVisible());
    // Polled rather than read once, because the canvas may still be moving to its new padding
    // after settle().
    EXPECT_TRUE(test::eventually([&] { return fitted(QMargins(14, 10, 14, 10)); }, 3000));

    model().setFocusMode(false);
    model().setAspectRatio(AspectRatio::portrait);
    settle();
    EXPECT_TRUE(header().isVisible());
    EXPECT_TRUE(test::eventually(
        [&] {
            // In portrait the height is the limit, less the 16 points of bottom padding. The
            // tolerance is 2 because rounding the width by half a pixel already shifts the
            // computed height by 0.89.
            return canvas().height() == area.height() - 16
                && std::abs(canvas().width() * 16.0 / 9 - canvas().height()) <= 2;
        },
        3000));
}

TEST_F(StageViewTest, ASidePanelMovesTheCanvasInThePanelsAnimationAndAWindowResizeAtOnce)
{
    const QWidget& area = *canvas().parentWidget();
    const auto fitted = [&] {
        const QRect inside = area.rect().marginsRemoved(QMargins(14, 0, 14, 16));
        const QRect box = canvas().geometry();
        return std::abs(box.center().x() - inside.center().x()) <= 1
            && (box.width() == inside.width() || box.height() == inside.height());
    };
    ASSERT_TRUE(fitted());
    const int before = canvas().width();
    // The canvas sampled on the animations' own clock, in steps of 20 ms up to twice the panels' 0.26 s.
    std::vector<int> widths;
    {
        // The driver must be in place before the inspector opens, so that the panel's animation
        // runs on stepped time from its start.
        SteppedAnimations animations;
        model().setShowSceneInspector(true);
        settle();
        for (int step = 0; step < 26; ++step) {
            animations.step(20);
            // Queued layout work has to run before the width is read, or a sample could still show
            // the step before.
            settle();
            // Sample i is taken after (i + 1) × 20 ms, so widths[5] stands for 120 ms and
            // widths[15] for 320 ms.
            widths.push_back(canvas().width());
        }
    }
    ASSERT_TRUE(canvas().width() < before && fitted())
        << canvas().width() << " " << before << " " << area.width() << "x" << area.height();
    // Read after all 520 ms have been played, so this is the resting width that the samples are
    // compared with.
    const int after = canvas().width();
    EXPECT_GT(widths[5], after) << "0.12 s into the move the canvas is still on its way";
    EXPECT_LT(widths[5], before);
    EXPECT_EQ(widths[15], after) << "0.32 s in it has arrived";
    // Read backwards, a narrowing canvas gives widths that rise or stay equal, so the flat stretch
    // after arrival passes while a single step of widening fails.
    EXPECT_TRUE(std::is_sorted(widths.rbegin(), widths.rend())) << "narrowing all the way";

    // The stepped driver is gone by now and nothing is polled, so the canvas has to fit again from
    // the resize alone.
    view.resize(view.width() - 120, view.height());
    settle();
    EXPECT_TRUE(fitted()) << "a resized window refits at once";

    // This setting belongs to no fixture object and would reach later tests. The check before the
    // reset is an EXPECT, which lets the test go on to the reset even when it fails.
    Motion::setReduced(true);
    model().setShowSceneInspector(false);
    settle();
    settle();
    EXPECT_TRUE(fitted()) << "reduced motion moves the canvas at once";
    Motion::setReduced(false);
}

TEST_F(StageViewTest, TheStatusLineTellsProgressAndFailuresAndActsOnThem)
{
    model().setRunState(RunState::failed(QStringLiteral("The page went away.")));
    settle();
    EXPECT_EQ(status().shown().kind, StatusShown::Kind::error);
    EXPECT_TRUE(status().dismissButton().isVisible());
    EXPECT_EQ(status().textLabel().toolTip(), QStringLiteral("The page went away."));

    // A copy, so the ids used below stay valid whatever the model does to its script meanwhile.
    const std::vector<DemoStep> steps = model().script().steps;
    ASSERT_GE(steps.size(), 3u);
    // The later step fails first, so that the jump to a failed step further down can tell script
    // order from the order of failing.
    fail(steps[2]);
    fail(steps[1]);
    settle();
    EXPECT_EQ(status().shown().kind, StatusShown::Kind::error) << "the failed run comes first";

    // Dismissing clears the failed run but not the step statuses, so the line moves on to the two
    // failed steps.
    QTest::mouseClick(&status().dismissButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model().runState(), RunState::idle());
    EXPECT_FALSE(status().dismissButton().isVisible());
    ASSERT_TRUE(status().failedButton().isVisible()) << "the failed scenes show at once";
    EXPECT_EQ(status().failedButton().text(), QStringLiteral("2 steps failed"));

    // The selection starts on a step that did not fail, so the click has to move it.
    model().selectStep(steps[0].id);
    QTest::mouseClick(&status().failedButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model().selectedStepID(), steps[1].id) << "the earlier in script order";

    // Both steps are still failed here; progress outranks them and takes their button off the
    // line.
    seam(model()).setProgressLabel(QStringLiteral("Writing the script"));
    settle();
    EXPECT_EQ(status().shown().kind, StatusShown::Kind::progress);
    EXPECT_EQ(status().textLabel().text(), QStringLiteral("Writing the script"));
    EXPECT_FALSE(status().failedButton().isVisible());
    EXPECT_FALSE(header().formatPicker().isVisible()) << "no format change while a creation runs";
}

TEST_F(StageViewTest, TheSizeAndTheRecordingStepReadInTheInterfaceFaceWithDigitsInFixedCells)
{
    const auto tabular = [](const QLabel& label) {
        EXPECT_NE(qobject_cast<const TabularLabel*>(&label), nullptr) << label.text().toStdString();
        // QFontInfo tells which family is really used after font matching. The label's own font
        // would just repeat the requested name, even with Inter not installed.
        EXPECT_EQ(QFontInfo(label.font()).family(), QStringLiteral("Inter")) << label.text().toStdString();
    };
    ASSERT_TRUE(header().exportSize().isVisible());
    EXPECT_EQ(header().exportSize().text(), QString::fromUtf8("1920 × 1080   ·   60 fps"));
    tabular(header().exportSize());

    ASSERT_GE(model().script().steps.size(), 2u);
    // The step number shown is the selected step's index plus one: index 1 reads as step 2.
    model().selectStep(model().script().steps[1].id);
    seam(model()).setRunState(RunState::running());
    settle();
    EXPECT_EQ(status().textLabel().text(),
        QStringLiteral("Recording step 2 of %1").arg(model().script().steps.size()));
    tabular(status().textLabel());
    EXPECT_EQ(status().textLabel().palette().color(QPalette::WindowText), Theme::text());

    // The run goes back to idle first, so the text checked next comes from the page load alone.
    seam(model()).setRunState(RunState::idle());
    seam(model()).setLoadState(PageLoadState::loading());
    settle();
    EXPECT_EQ(status().textLabel().text(), QStringLiteral("Loading page"));
    EXPECT_EQ(status().textLabel().palette().color(QPalette::WindowText), Theme::muted());
}

TEST_F(StageViewTest, TheAddressFieldWritesTheModelAndEscapeGivesTheEditUp)
{
    model().setMode(EditorMode::live);
    settle();
    ASSERT_TRUE(header().address().isVisible());
    QLineEdit& field = header().address().field();
    // Kept from before the typing, as this is the address that Escape must bring back to both the
    // model and the field.
    const QString loaded = model().script().url.toString(QUrl::FullyEncoded);
    EXPECT_EQ(field.text(), model().urlText());
    EXPECT_EQ(header().address().goButton().toolTip(), QStringLiteral("Reload website"));

    field.setFocus();
    // With the old address selected, the typed text replaces it instead of being added to it.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("https://example.org"));
    settle();
    // The model follows the typing without Return, and the button changes from reloading to
    // creating once the text differs from the loaded address.
    EXPECT_EQ(model().urlText(), QStringLiteral("https://example.org"));
    EXPECT_EQ(header().address().goButton().toolTip(), QStringLiteral("Create video"));

    QTest::keyClick(&field, Qt::Key_Escape);
    settle();
    EXPECT_EQ(model().urlText(), loaded);
    EXPECT_EQ(field.text(), loaded);
    EXPECT_FALSE(field.hasFocus());
    EXPECT_EQ(header().address().goButton().toolTip(), QStringLiteral("Reload website"));

    // A focus request reaches the field, except while the new-video sheet is up.
    model().setShowNewVideo(true);
    // A request is a change of this counter, not a flag, so asking again after the sheet has
    // closed means raising it once more.
    seam(model()).setRequestAddressFocus(model().requestAddressFocus() + 1);
    settle();
    EXPECT_FALSE(field.hasFocus());
    model().setShowNewVideo(false);
    seam(model()).setRequestAddressFocus(model().requestAddressFocus() + 1);
    settle();
    EXPECT_TRUE(field.hasFocus());

    // Return on a changed address makes a new video from it.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("https://example.org"));
    QTest::keyClick(&field, Qt::Key_Return);
    settle();
    // The creation reads that page first (and, with no browser here, fails and rolls back).
    EXPECT_TRUE(test::eventually(
        [&] {
            // The engine's list of requested addresses is searched as a whole, because loads from
            // earlier in the test may stand before this one.
            const auto& loads = fixture.engine->loads;
            return std::find(loads.begin(), loads.end(), QUrl(QStringLiteral("https://example.org"))) != loads.end();
        },
        3000));
    EXPECT_FALSE(field.hasFocus());
    // Ends a creation that may still be under way, so that it does not run on into the teardown.
    model().cancelCreation();
}

TEST_F(StageViewTest, AMismatchedRecordingOffersTheFramingPickerWhichWritesOneUndoStep)
{
    ASSERT_TRUE(model().recording()) << "the sample's recording";
    model().setMode(EditorMode::review);
    model().setAspectRatio(AspectRatio::portrait);
    settle();
    // The picker depends on this mismatch: the sample was not recorded in the portrait shape just
    // chosen.
    ASSERT_TRUE(model().recordingAspectMismatch());
    FramingPicker& picker = status().framingPicker();
    ASSERT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.text(), QStringLiteral("Follow focus"));
    EXPECT_FALSE(header().saveButton().isVisible());

    // Counted after the shape change, so that an undo step from it cannot be mistaken for the
    // picker's own.
    const std::size_t steps = model().history().undoCount();
    picker.action(FrameSizing::fit).trigger();
    settle();
    EXPECT_EQ(model().settings().sizing, FrameSizing::fit);
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Change Style"));
    EXPECT_EQ(model().history().undoCount(), steps + 1);
    EXPECT_EQ(picker.text(), QStringLiteral("Fit to frame"));
    EXPECT_EQ(picker.symbol(), QStringLiteral("arrow.down.right.and.arrow.up.left"));
    EXPECT_EQ(picker.toolTip(),
        QStringLiteral(
            "Fits the entire source recording inside the new frame. Record again for a responsive page layout."));
    // Choosing the current value again must leave the history alone, or undo would have a step
    // without effect.
    picker.action(FrameSizing::fit).trigger();
    settle();
    EXPECT_EQ(model().history().undoCount(), steps + 1) << "the value already set";

    // The argument false asks for undo, which must bring back the picker's text along with the
    // setting.
    model().performHistory(false);
    settle();
    EXPECT_EQ(picker.text(), QStringLiteral("Follow focus"));

    // Two kinds of busy are told apart: a progress label takes the picker off the line, while
    // composing music leaves it visible but disabled.
    seam(model()).setProgressLabel(QStringLiteral("Writing the script"));
    settle();
    EXPECT_FALSE(picker.isVisible());
    seam(model()).setProgressLabel(std::nullopt);
    seam(model()).setMusicOperation(MusicOperation::composing);
    settle();
    EXPECT_TRUE(picker.isVisible());
    EXPECT_FALSE(picker.isEnabled()) << "locked";
}

// The camera follows the playhead once a display frame: a move right after another still shows, when the frame ends.
TEST_F(StageViewTest, TheCameraEndsOnTheLastOfQuickPlayheadMoves)
{
    model().setMode(EditorMode::review);
    ASSERT_TRUE(test::eventually([&] { return canvas().content() == StageCanvas::Content::movie; }));
    const auto cameraAt
        = [&](double time) { return model().stageScene(QSizeF(canvas().size()))->camera().state(time); };
    // If both times had the same camera, the final check would pass without the canvas having
    // moved.
    ASSERT_NE(cameraAt(0.5), cameraAt(6)) << "the sample zooms in between";
    // The first seek must not fall into a display frame already under way, or its camera would
    // wait for that frame's end instead of showing at once.
    ASSERT_TRUE(test::eventually([&] { return !canvas().inFrame(); }));
    model().seek(0.5);
    EXPECT_EQ(canvas().camera(), cameraAt(0.5)) << "the first move shows at once";
    // These two seeks follow without events in between. The camera for 3 may be skipped, but the
    // one for 6 must arrive when the frame ends.
    model().seek(3);
    model().seek(6);
    EXPECT_TRUE(test::eventually([&] { return canvas().camera() == cameraAt(6); }, 1000));
    // The picture has to be placed by the same camera, not merely have the camera value stored.
    EXPECT_EQ(canvas().movie().imageRect(), cameraAt(6).imageRect(QRectF(canvas().movie().rect())));
}

TEST_F(StageViewTest, ReviewShowsTheMovieOnceThePlayerIsThereAndLiveShowsThePage)
{
    model().setMode(EditorMode::review);
    settle();
    ASSERT_TRUE(test::eventually([&] { return model().player() != nullptr; }));
    ASSERT_TRUE(test::eventually([&] { return canvas().content() == StageCanvas::Content::movie; }));
    PlayerView& movie = canvas().movie();
    EXPECT_TRUE(movie.isVisible());
    // The movie keeps to the content area, unlike a film, which takes the whole canvas.
    EXPECT_EQ(movie.geometry(), canvas().contentArea());
    EXPECT_TRUE(test::eventually([&] { return !movie.picture().isNull(); }));

    model().setMode(EditorMode::live);
    settle();
    EXPECT_EQ(canvas().content(), StageCanvas::Content::live);
    EXPECT_FALSE(movie.isVisible());
    EXPECT_TRUE(canvas().live().isVisible());
    EXPECT_EQ(canvas().live().page(), nullptr) << "no browser runs here";

    // Both reasons for a placeholder are set at once to show which one comes first.
    seam(model()).setNeedsPageLoad(true);
    seam(model()).setLoadState(PageLoadState::failed(QStringLiteral("Offline.")));
    settle();
    EXPECT_EQ(canvas().live().placeholder(), LiveContent::Placeholder::load) << "the load placeholder wins";
    const std::size_t loads = fixture.engine->loads.size();
    QTest::mouseClick(&canvas().live().loadButton(), Qt::LeftButton);
    settle();
    EXPECT_GT(fixture.engine->loads.size(), loads);

    seam(model()).setNeedsPageLoad(false);
    // Set again because the click above started a load, which may have replaced the failure.
    seam(model()).setLoadState(PageLoadState::failed(QStringLiteral("Offline.")));
    settle();
    EXPECT_EQ(canvas().live().placeholder(), LiveContent::Placeholder::failure);
    EXPECT_EQ(canvas().live().placeholderText(), QStringLiteral("Offline."));
}

// The sample's recording with and without a camera template, on the real preview.
TEST_F(StageViewTest, ATemplateFilmsTheRecordingOverTheWholeCanvasInReviewAndTheMovieShowsOtherwise)
{
    auto* film = new FilmMonitor(model(), view.hub(), StageCanvas::cornerRadius);
    canvas().setFilm(film);
    // The clock is moved by 0.005 before each look, since work that waits on the fixture's clock
    // would otherwise stand still while polling.
    const auto shows = [&](StageCanvas::Content content) {
        return test::eventually([&] {
            fixture.clock.advance(0.005);
            return canvas().content() == content;
        });
    };
    ASSERT_TRUE(shows(StageCanvas::Content::movie)) << "no template yet";
    EXPECT_FALSE(film->isVisible());

    model().chooseTemplate(FilmTemplate::orbit);
    ASSERT_TRUE(shows(StageCanvas::Content::film));
    EXPECT_TRUE(film->isVisible());
    EXPECT_EQ(film->geometry(), canvas().rect());
    EXPECT_FALSE(canvas().movie().isVisible());
    EXPECT_TRUE(test::eventually([&] {
        fixture.clock.advance(0.005);
        return !film->picture().isNull();
    }));
    // The picture is drawn in device pixels: a canvas of 711 × 400 at a ratio of 2 needs 1422 ×
    // 800.
    EXPECT_EQ(film->picture().size(), (QSizeF(canvas().size()) * canvas().devicePixelRatioF()).toSize());
    EXPECT_FALSE(film->unavailable());

    // Framing a zoom region shows the recording as it is, to frame it.
    ASSERT_FALSE(model().regions().empty());
    model().setInspectorOpen(true);
    // Framing is entered with the inspector open and a region chosen; the assertion below makes
    // sure the model agrees before the canvas is judged.
    model().setFramingRegionID(model().regions().front().id);
    ASSERT_TRUE(model().editingFrame());
    EXPECT_TRUE(shows(StageCanvas::Content::movie));
    EXPECT_FALSE(film->isVisible());
    model().setFramingRegionID(std::nullopt);
    EXPECT_TRUE(shows(StageCanvas::Content::film));

    // The template stays chosen while the page is live, so going back to review brings the film up
    // again without a new choice.
    model().setMode(EditorMode::live);
    EXPECT_TRUE(shows(StageCanvas::Content::live));
    EXPECT_FALSE(film->isVisible());
    model().setMode(EditorMode::review);
    EXPECT_TRUE(shows(StageCanvas::Content::film));

    // Without a template the canvas returns to the plain movie, and the film monitor stays in
    // place but hidden.
    model().chooseTemplate(std::nullopt);
    EXPECT_TRUE(shows(StageCanvas::Content::movie));
    EXPECT_FALSE(film->isVisible());
    EXPECT_TRUE(canvas().movie().isVisible());
}

} // namespace
