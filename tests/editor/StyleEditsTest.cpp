// Look settings, the backdrop and the track switches, each one undo step.

#include "RecordedProject.h"
#include "support/ModelSeam.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

TEST(StyleEdits, ChangingAFieldToItsOwnValueRecordsNothing)
{
    RecordedProject project;
    const VudovaSettings initial = project->settings();
    project->changeStyle<StyleField::cornerRadius>(initial.cornerRadius);
    project->changeStyle<StyleField::clickRipple>(initial.clickRipple);
    project->changeStyle<StyleField::frame>(initial.frame);
    project->changeStyle<StyleField::sizing>(initial.sizing);
    EXPECT_EQ(project->history().undoCount(), 0u);
    EXPECT_EQ(project->settings(), initial);
}

TEST(StyleEdits, ASliderDragIsOneStepAndAnotherFieldIsTheNext)
{
    RecordedProject project;
    const Json before = project.document();
    auto padding = project->style<StyleField::canvasPadding>();
    for (int i = 1; i <= 12; ++i) {
        padding.set(64 + 4 * i);
        project.clock.advance(0.1);
    }
    EXPECT_EQ(padding.get(), 112);
    EXPECT_EQ(project->history().undoCount(), 1u);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Change Style"));
    project->changeStyle<StyleField::showCursor>(false);
    project.clock.advance(0.1);
    project->changeStyle<StyleField::captionStyle>(CaptionStyle::signal);
    EXPECT_EQ(project->history().undoCount(), 3u);

    const Json after = project.document();
    for (int i = 0; i < 3; ++i)
        project->performHistory(false);
    EXPECT_EQ(project.document(), before);
    for (int i = 0; i < 3; ++i)
        project->performHistory(true);
    EXPECT_EQ(project.document(), after);
}

TEST(StyleEdits, SwitchingZoomOffEndsFramingAndTheGateRefuses)
{
    RecordedProject project;
    project->beginFraming(project->regions().back());
    ASSERT_TRUE(project->framingRegionID());
    project->changeStyle<StyleField::springSpeed>(1.5);
    EXPECT_TRUE(project->framingRegionID());
    project->changeStyle<StyleField::zoomEnabled>(false);
    EXPECT_EQ(project->framingRegionID(), std::nullopt);

    seam(*project).setFileStatus(QStringLiteral("Saving…"));
    const VudovaSettings locked = project->settings();
    const std::size_t steps = project->history().undoCount();
    project->changeStyle<StyleField::zoomEnabled>(true);
    project->toggleTrack<StyleField::voiceEnabled>();
    project->backdrop(BackdropPreset::copper);
    EXPECT_EQ(project->settings(), locked);
    EXPECT_EQ(project->history().undoCount(), steps);
}

TEST(StyleEdits, TheSameBackdropOnlyCountsWhenTheCameraStyleDrawsItsOwn)
{
    RecordedProject project;
    const BackdropPreset preset = project->script().backdropPreset;
    project->backdrop(preset);
    EXPECT_EQ(project->history().undoCount(), 0u);

    FilmStyle film;
    film.useBackdrop = true;
    project->editSettings([&](VudovaSettings& settings) { settings.film = film; });
    project->backdrop(preset);
    EXPECT_EQ(project->history().undoCount(), 1u);
    EXPECT_EQ(project->history().undoName(), QStringLiteral("Change Backdrop"));
    EXPECT_FALSE(project->settings().film->useBackdrop);
    project->backdrop(preset);
    EXPECT_EQ(project->history().undoCount(), 1u);

    project->backdrop(BackdropPreset::copper);
    EXPECT_EQ(project->script().backdropPreset, BackdropPreset::copper);
    EXPECT_EQ(project->history().undoCount(), 2u);
    project->performHistory(false);
    EXPECT_EQ(project->script().backdropPreset, preset);
}

TEST(StyleEdits, APreviewedBackdropGoesIntoTheScriptWithoutAnUndoStep)
{
    RecordedProject project;
    project->previewBackdrop(BackdropPreset::copper);
    EXPECT_EQ(project->script().backdropPreset, BackdropPreset::copper);
    EXPECT_EQ(project->history().undoCount(), 0u);
    EXPECT_FALSE(project->canUndo());
}

TEST(StyleEdits, ATrackSwitchWhilePlayingPausesFlipsAndPlaysOn)
{
    ModelFixture model;
    model->seek(3);
    model->play();
    ASSERT_TRUE(model->isPlaying());
    ChangeLog log(*model);
    model->toggleTrack<StyleField::captionsEnabled>();
    EXPECT_FALSE(model->settings().captionsEnabled);
    EXPECT_TRUE(model->isPlaying());
    // One notice for the pause, the flip and the play, naming both.
    ASSERT_EQ(log.total(), 1u);
    EXPECT_TRUE(log.notices()[0].contains(EditorProperty::isPlaying));
    EXPECT_TRUE(log.notices()[0].contains(EditorProperty::settings));
    EXPECT_DOUBLE_EQ(model->playhead(), 3);
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Toggle Track"));
    model->toggleTrack<StyleField::captionsEnabled>();
    EXPECT_TRUE(model->settings().captionsEnabled);
    EXPECT_EQ(model->history().undoCount(), 2u);
    model->pause();
}

} // namespace
