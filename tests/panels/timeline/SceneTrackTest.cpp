#include "TrackFixture.h"
#include "panels/timeline/MusicLane.h"
#include "panels/timeline/Ruler.h"
#include "panels/timeline/SceneHandles.h"
#include "panels/timeline/StepBlock.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/MediaFixtures.h"
#include "shell/kit/ActionSymbol.h"
#include "shell/kit/PendingPicture.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kestrava;

namespace {

// The timeline pane of the track fixture, with its scene blocks by index.
class SceneTrackTest : public test::TrackFixture {
protected:
    StepBlock& block(int index) { return *canvas().block(project.step(index)); }
    int scroll() { return pane->scroller().horizontalScrollBar()->value(); }
    // Zoom 2 with the playhead in the first scene, so the canvas stands at its leading edge.
    void zoomToStart()
    {
        project->setTimelineZoom(2);
        project->seek(0.5);
        settle();
        ASSERT_EQ(project->selectedStepID(), project.step(0));
        ASSERT_EQ(scroll(), 0);
    }
    // The scroll offset that centres the playhead.
    int centred()
    {
        return int(std::lround(
            canvas().geometry().centredOffset(project->playhead(), pane->scroller().viewport()->width())));
    }
};

TEST_F(SceneTrackTest, BlockLooksFollowWidthAndState)
{
    struct Case {
        double width;
        bool selected, hovered, failed;
        QColor border;
        double borderWidth;
        bool badge, symbol, title;
        double lead;
    };
    const Case cases[] = {
        {28, false, false, false, Theme::hairline(), 1, false, false, false, 0},
        {28.5, false, true, false, Theme::picture(), 1.5, false, true, false, 0},
        {54, true, false, false, Theme::accent(), 2.5, false, true, false, 0},
        {55, false, false, false, Theme::hairline(), 1, true, true, false, 0},
        {64, true, false, false, Theme::accent(), 2.5, true, true, false, 0},
        {65, true, true, false, Theme::accent(), 2.5, true, true, false, 7},
        {72, false, false, true, Theme::danger(), 1, true, true, false, 0},
        {72.5, true, true, true, Theme::danger(), 2.5, true, true, true, 7},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.width);
        const BlockLook look = BlockLook::of(item.width, item.selected, item.hovered, item.failed);
        EXPECT_EQ(look.border, item.border);
        EXPECT_DOUBLE_EQ(look.borderWidth, item.borderWidth);
        EXPECT_EQ(look.badge, item.badge);
        EXPECT_EQ(look.symbol, item.symbol);
        EXPECT_EQ(look.title, item.title);
        EXPECT_DOUBLE_EQ(look.badgeLead, item.lead);
    }
    EXPECT_TRUE(BlockLook::grips(46, true, true, true, false, false));
    EXPECT_FALSE(BlockLook::grips(45.9, true, true, true, false, false));
    EXPECT_FALSE(BlockLook::grips(46, false, true, true, false, false)) << "neither hovered nor selected";
    EXPECT_FALSE(BlockLook::grips(46, true, false, true, false, false)) << "no recording";
    EXPECT_FALSE(BlockLook::grips(46, true, true, false, false, false)) << "live mode";
    EXPECT_FALSE(BlockLook::grips(46, true, true, true, true, false)) << "playing";
    EXPECT_FALSE(BlockLook::grips(46, true, true, true, false, true)) << "locked";
    EXPECT_EQ(ActionSymbol::of(StepAction::Kind::wait), QStringLiteral("clock"));
    EXPECT_EQ(ActionSymbol::of(StepAction::Kind::navigate), QStringLiteral("globe"));
}

TEST_F(SceneTrackTest, APictureOfTheTrackWaitsForTheBordersToReachTheNewSelection)
{
    settle();
    ASSERT_FALSE(PendingPicture::anyIn(*pane));
    for (const int chosen : {1, 0}) {
        SCOPED_TRACE(chosen);
        project->selectStep(project.step(chosen));
        EXPECT_TRUE(QTest::qWaitFor([&] { return PendingPicture::anyIn(*pane); }, 1000))
            << "the borders of both blocks change, every time";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !PendingPicture::anyIn(*pane); }, 2000));
        EXPECT_TRUE(block(chosen).selected());
        EXPECT_FALSE(block(1 - chosen).selected());
    }
}

TEST_F(SceneTrackTest, AnEditKeepsTheFramesOfTheBlocksWhosePicturesItLeavesAlone)
{
    project->setUpPlayback(*project->recording(), true);
    ASSERT_TRUE(test::eventually([&] { return project->strips().size() == 4; }));
    settle();
    const auto keys = [&] {
        std::vector<std::vector<qint64>> all;
        for (int i = 0; i < 4; ++i) {
            std::vector<qint64> frames;
            for (const QImage& frame : block(i).frames())
                frames.push_back(frame.cacheKey());
            all.push_back(frames);
        }
        return all;
    };
    // The zoom scene's frames are cut to what the camera shows.
    const QImage& first = project->strips().at(project.step(2)).front();
    ASSERT_FALSE(block(2).frames().empty());
    EXPECT_LT(block(2).frames().front().width(), first.width());
    const std::vector<std::vector<qint64>> before = keys();

    project->update(project.step(1), false, [](DemoStep& step) { step.caption = QStringLiteral("Sign up"); });
    settle();
    EXPECT_EQ(keys(), before) << "a caption changes no picture";

    // A portrait video cuts every frame anew, to its own shape.
    project->setAspectRatio(AspectRatio::portrait);
    settle();
    const std::vector<std::vector<qint64>> portrait = keys();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(portrait[std::size_t(i)].size(), before[std::size_t(i)].size());
        for (std::size_t frame = 0; frame < portrait[std::size_t(i)].size(); ++frame)
            EXPECT_NE(portrait[std::size_t(i)][frame], before[std::size_t(i)][frame]);
        for (const QImage& frame : block(i).frames())
            EXPECT_LT(frame.width(), frame.height());
    }
}

TEST_F(SceneTrackTest, BlocksStandAtTheirScenesAndTakeClicksAndSkims)
{
    ASSERT_EQ(canvas().blockCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(block(i).x(), int(std::lround(12 + 2 * i * scale())));
        EXPECT_EQ(block(i).width(), int(std::lround(2 * scale() - 3)));
        EXPECT_EQ(block(i).y(), 28);
    }
    EXPECT_TRUE(block(3).frames().empty());
    project->setUpPlayback(*project->recording(), true);
    EXPECT_TRUE(test::eventually([&] { return !block(3).frames().empty(); })) << "the take's pictures, when they come";

    QTest::mouseClick(&block(2), Qt::LeftButton, {}, QPoint(30, 20));
    settle();
    EXPECT_EQ(project->selectedStepID(), project.step(2));
    EXPECT_DOUBLE_EQ(project->playhead(), 4);
    EXPECT_TRUE(block(2).look().border == Theme::accent());

    QTest::mouseDClick(&block(1), Qt::LeftButton, {}, QPoint(30, 20));
    settle();
    EXPECT_TRUE(project->showSceneInspector());
    EXPECT_EQ(project->selectedStepID(), project.step(1));

    // A skim: 4 points or more along the block moves the playhead under the pointer, pausing playback first.
    project->play();
    settle();
    StepBlock& first = block(0);
    QTest::mousePress(&first, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&first, QPoint(22, 20));
    EXPECT_TRUE(project->isPlaying()) << "2 points is no skim yet";
    QTest::mouseMove(&first, QPoint(80, 20));
    EXPECT_FALSE(project->isPlaying());
    EXPECT_NEAR(project->playhead(), (first.x() + 80 - 12) / scale(), 1e-9);
    QTest::mouseRelease(&first, Qt::LeftButton, {}, QPoint(80, 20));
    settle();
    EXPECT_NEAR(project->playhead(), (first.x() + 80 - 12) / scale(), 1e-9) << "the skim has no end action";

    seam(*project).setFileStatus(QStringLiteral("Saving"));
    settle();
    const double before = project->playhead();
    QTest::mousePress(&first, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&first, QPoint(60, 20));
    QTest::mouseRelease(&first, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_DOUBLE_EQ(project->playhead(), before) << "no skim while the document is locked";
    seam(*project).setFileStatus(std::nullopt);
}

TEST_F(SceneTrackTest, OneGripDragThroughTheWindowSystemIsOneAdjustmentAndOneUndoStep)
{
    project->seek(5);
    settle();
    StepBlock& scene = block(1);
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    QTest::mouseMove(handle, inWindow(scene, QPoint(40, 20)));
    settle();
    ASSERT_TRUE(scene.hovered());
    SceneHandles& handles = scene.handles();
    ASSERT_TRUE(handles.gripsShown());
    SceneGrip& tail = handles.grip(SceneTrim::Edge::tail);
    ASSERT_TRUE(tail.isVisible());

    const std::size_t steps = project->history().undoCount();
    const DemoScript before = project->script();
    const QPoint grip = inWindow(tail, QPoint(5, 27));
    const int along = int(std::lround(0.6 * scale()));
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    for (int x = 4; x <= along; x += 4)
        QTest::mouseMove(handle, grip + QPoint(x, 0));
    QTest::mouseMove(handle, grip + QPoint(along, 0));
    settle();
    ASSERT_TRUE(handles.draft().has_value());
    EXPECT_TRUE(handles.draft()->retime) << "longer is a retime";
    EXPECT_EQ(project->script(), before) << "nothing changes during the drag";
    EXPECT_NEAR(project->playhead(), 2 + 2 - 1.0 / project->exportSettings().fps, 1e-9) << "peeks at the last frame";
    std::vector<double> moves;
    QObject::connect(
        project.model.get(), &VudovaModel::playheadMoved, &window, [&](double at) { moves.push_back(at); });
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(along, 0));
    settle();

    EXPECT_FALSE(handles.draft().has_value());
    EXPECT_EQ(project->history().undoCount(), steps + 1);
    EXPECT_EQ(project->undoName(), QStringLiteral("Retime Scene"));
    EXPECT_NEAR(project->script().steps[1].duration, 2.6, 0.051);
    ASSERT_FALSE(moves.empty());
    EXPECT_DOUBLE_EQ(moves.front(), 5) << "the playhead goes back before the model retimes";
    EXPECT_EQ(block(1).width(), int(std::lround(project->script().steps[1].duration * scale() - 3)));
}

// A gesture that moves the playhead into another scene changes the selection; the canvas must not scroll under the
// pointer until the gesture ends, or the scroll would count as pointer movement.
TEST_F(SceneTrackTest, AtZoomTwoAGripDragOnAnUnselectedSceneKeepsItsLength)
{
    zoomToStart();
    StepBlock& scene = block(1);
    QWindow* handle = window.windowHandle();
    QTest::mouseMove(handle, inWindow(scene, QPoint(40, 20)));
    settle();
    ASSERT_TRUE(scene.hovered());
    ASSERT_NE(project->selectedStepID(), project.step(1));
    SceneGrip& tail = scene.handles().grip(SceneTrim::Edge::tail);
    ASSERT_TRUE(tail.isVisible());

    const int along = 20;
    const QPoint at = hold(tail, QPoint(5, 27), QPoint(along, 0));
    EXPECT_EQ(project->selectedStepID(), project.step(1)) << "the peek at the moving edge selects the scene";
    EXPECT_EQ(scroll(), 0) << "the canvas holds still during the drag";
    const double length = std::round((2 + along / scale()) / 0.05) * 0.05;
    ASSERT_TRUE(scene.handles().draft().has_value());
    EXPECT_NEAR(scene.handles().draft()->duration, length, 1e-9);
    release(at);
    EXPECT_EQ(project->undoName(), QStringLiteral("Retime Scene"));
    EXPECT_NEAR(project->script().steps[1].duration, length, 1e-9);
}

TEST_F(SceneTrackTest, AtZoomTwoSeekingDragsFollowThePointerAcrossASceneStart)
{
    test::TempDir folder;
    const QString file = folder.file(QStringLiteral("bed.wav"));
    writeAudioFile(file, AudioFileKind::floatWav, test::tone(8, 440, 0.4f));
    project->importMusic(QUrl::fromLocalFile(file));
    ASSERT_TRUE(test::eventually([&] { return !project->musicBusy() && project->music(); }, 5000));
    settle();

    struct Case {
        const char* name;
        std::function<QWidget&()> view;
        int y;
    };
    const Case cases[] = {
        {"skim on a scene block", [&]() -> QWidget& { return block(1); }, 20},
        {"ruler", [&]() -> QWidget& { return canvas().ruler(); }, 10},
        {"music lane", [&]() -> QWidget& { return *canvas().music(); }, 13},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        zoomToStart();
        QWidget& view = item.view();
        // 20 points before the second scene's end, then 40 points on into the third scene.
        const int x = int(std::lround(canvas().geometry().x(4 - 20 / scale())));
        const double expected = canvas().geometry().time(x + 40);
        const QPoint at = hold(view, QPoint(view.mapFrom(&canvas(), QPoint(x, 0)).x(), item.y), QPoint(40, 0));
        EXPECT_EQ(project->selectedStepID(), project.step(2));
        EXPECT_EQ(scroll(), 0) << "the canvas holds still during the drag";
        EXPECT_NEAR(project->playhead(), expected, 1e-9);
        release(at);
        EXPECT_NEAR(project->playhead(), expected, 1e-9);
        EXPECT_EQ(scroll(), centred()) << "the new selection centres the playhead once the drag ends";
        EXPECT_GT(scroll(), 0);
    }
}

TEST_F(SceneTrackTest, GripsHideWhilePlayingAndAHoverEndsUnderAPopup)
{
    StepBlock& scene = block(3);
    QTest::mouseMove(window.windowHandle(), inWindow(scene, QPoint(40, 20)));
    settle();
    ASSERT_TRUE(scene.handles().gripsShown());
    project->play();
    settle();
    EXPECT_FALSE(scene.handles().gripsShown());
    project->pause();
    settle();
    EXPECT_TRUE(scene.handles().gripsShown());

    QWidget popup(&window, Qt::Popup);
    popup.resize(50, 50);
    popup.show();
    settle();
    scene.recheckHover();
    EXPECT_FALSE(scene.hovered()) << "a popup over the track ends the hover";
    EXPECT_FALSE(scene.handles().gripsShown());
}

} // namespace
