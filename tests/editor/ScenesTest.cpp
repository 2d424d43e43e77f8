// The stage scene against the output scene, drawn into pictures, and the titles of scenes.

#include "RecordedProject.h"
#include "support/ModelSeam.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// Both scenes and every picture share this size, so a pixel position found in one drawing means
// the same spot in the other.
const QSize canvas{1280, 720};

// A recorded frame: red on its left 30 %, blue elsewhere.
QImage recordedFrame()
{
    // The red strip is 216 of 720 pixels. A probe at a tenth of the width would fall at x = 72 of
    // the unzoomed frame, well inside the red.
    QImage frame(720, 405, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(0, 0, 255));
    QPainter painter(&frame);
    painter.fillRect(QRect(0, 0, 216, 405), QColor(255, 0, 0));
    return frame;
}

// Paints the three passes back to front over the same recorded frame, so any difference between
// two pictures comes from the scene and the time passed in.
QImage draw(const VudovaScene& scene, double time)
{
    // A new QImage holds uninitialised pixels. Without the fill, whatever a scene leaves unpainted
    // could differ between two drawings and upset the whole-picture comparison.
    QImage picture(canvas, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    scene.drawUnderlay(painter);
    scene.drawContent(recordedFrame(), time, painter);
    scene.drawOverlay(time, painter);
    return picture;
}

// The zoom scene gets a caption and a badge; its region holds at scale 2 on the right of the page.
struct FramedProject : RecordedProject {
    ZoomRegion region;

    FramedProject()
    {
        model->update(step(2), false, [](DemoStep& s) {
            s.caption = QStringLiteral("Revenue is up");
            s.effects.push_back(StepEffect::defaults(StepEffect::Kind::badge));
        });
        // The region is copied out before the zoom and focus are set, so later model changes don't
        // reach this copy. Its id stays valid for the calls below. The base project must already
        // have a region for step 2, since the search result is dereferenced directly.
        region = *std::find_if(model->regions().begin(), model->regions().end(),
            [&](const ZoomRegion& candidate) { return candidate.stepID == step(2); });
        // At scale 2 half of the page's width shows. Centred at 0.8, the view starts near 0.55, or
        // at 0.5 if it is kept within the page, and both lie past the red that ends at 0.3.
        model->setZoom(region.id, 2);
        model->focusZoom(region.id, {0.8, 0.5});
    }
};

TEST(StageScene, WhileFramingTheStageDrawsTheBareFullFrame)
{
    FramedProject project;
    project->beginFraming(project.region);
    ASSERT_TRUE(project->editingFrame());
    const double time = project->playhead();
    const auto output = project->scene(canvas);
    const auto stage = project->stageScene(canvas);
    const QImage drawnOutput = draw(*output, time);
    const QImage drawnStage = draw(*stage, time);

    // The backdrop is the same; inside the window the output is zoomed onto the blue right of the page while
    // the stage shows the page's red left edge; the caption is drawn only in the output.
    EXPECT_EQ(drawnOutput.pixel(3, 3), drawnStage.pixel(3, 3));
    const QRectF content = output->contentRect();
    // A tenth into the window is page position 0.1 on the unzoomed stage, which is red. In the
    // zoomed output it is about 0.55 + 0.1 × 0.5 = 0.6, which is blue.
    const QPoint left(int(content.left() + content.width() * 0.1), int(content.center().y()));
    EXPECT_EQ(drawnStage.pixel(left), qRgb(255, 0, 0));
    EXPECT_EQ(drawnOutput.pixel(left), qRgb(0, 0, 255));
    const QPoint caption = output->captionRect(120, 1, 1).center().toPoint();
    EXPECT_NE(drawnOutput.pixel(caption), drawnStage.pixel(caption));

    // The pixels above sample only three points. The empty lists show that the stage scene was
    // given nothing to draw over the frame, and the output's filled lists show there was something
    // to leave out.
    EXPECT_TRUE(stage->captions().empty());
    EXPECT_TRUE(stage->effects().empty());
    EXPECT_TRUE(stage->cursor().empty());
    EXPECT_TRUE(stage->camera().keys().empty());
    EXPECT_FALSE(output->captions().empty());
    EXPECT_FALSE(output->effects().empty());
}

TEST(StageScene, WithoutFramingAReviewStageDrawsWhatTheOutputDraws)
{
    FramedProject project;
    project->seek(5);
    ASSERT_FALSE(project->editingFrame());
    // QImage equality covers the size and the pixels of the whole picture, so no probe points are
    // needed here.
    EXPECT_EQ(draw(*project->stageScene(canvas), 5), draw(*project->scene(canvas), 5));
}

TEST(StageScene, TheLivePageHasNoRecordingAndAStillCameraUnlessSomethingPlays)
{
    FramedProject project;
    project->setMode(EditorMode::live);
    const auto output = project->scene(canvas);
    const auto idle = project->stageScene(canvas);
    EXPECT_FALSE(output->camera().keys().empty());
    EXPECT_TRUE(idle->camera().keys().empty());
    // The live stage's pointer comes from the live samples, not the take's.
    EXPECT_FALSE(output->cursor().empty());
    EXPECT_TRUE(idle->cursor().empty());

    // The samples and the run state are set before a fresh stageScene call, because `idle` was
    // built earlier and only describes the stage at rest.
    seam(*project).setLiveEvents({{0, {10, 10}, false, std::nullopt}, {1, {200, 300}, true, std::nullopt}});
    project->setRunState(RunState::running());
    const auto running = project->stageScene(canvas);
    EXPECT_EQ(running->camera().keys(), output->camera().keys());
    EXPECT_FALSE(running->cursor().empty());
}

TEST(SceneTitle, CaptionsThenOwnTitlesThenReviewLabelsThenNumbers)
{
    RecordedProject project;
    DemoStep captioned = project->script().steps[0];
    captioned.caption = QStringLiteral("Sign up");
    DemoStep plain = project->script().steps[2];
    // This step is not part of the script, so it has no position there. Once the script has a
    // capture source, its title falls back to number 1.
    DemoStep stranger;
    stranger.action = StepAction::Click{QStringLiteral("Buy")};
    EXPECT_EQ(project->sceneTitle(captioned), QStringLiteral("Sign up"));
    EXPECT_EQ(project->sceneTitle(plain), plain.sceneTitle());

    seam(*project).editScript([](DemoScript& script) {
        script.capture = CaptureSource{CaptureSource::Kind::window, QStringLiteral("Notes"), std::nullopt};
    });
    EXPECT_EQ(project->sceneTitle(captioned), QStringLiteral("Sign up"));
    EXPECT_EQ(project->sceneTitle(plain), QStringLiteral("Recorded scene 3"));
    EXPECT_EQ(project->sceneTitle(stranger), QStringLiteral("Recorded scene 1"));

    struct Case {
        const char* label;
        const char* title;
    };
    for (const Case& item : {Case{"Revenue chart", "Revenue chart"}, Case{"", "Recorded scene 3"}}) {
        WalkthroughCue cue;
        cue.id = plain.id;
        cue.label = QString::fromUtf8(item.label);
        // Two cues share the step's id, and the first one decides. An empty first label leads to
        // the numbered title, not to the second cue.
        WalkthroughCue later = cue;
        later.label = QStringLiteral("Never read");
        seam(*project).setWalkthroughNotes(std::make_shared<WalkthroughReview>(
            *project->script().capture, std::vector<WalkthroughCue>{cue, later}, VideoLanguage::match));
        EXPECT_EQ(project->sceneTitle(plain), QString::fromUtf8(item.title));
    }
}

} // namespace
