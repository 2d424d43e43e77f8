/*
 * Tests the zoom bars, caption pills and voice lines on the canvas against a recorded project of
 * four 2 s scenes. Views are looked up by region or step id, their geometry is compared with 12 +
 * seconds * scale, and the fixture's drag() and hold() send pointer events through the window
 * system. The result is then read from the project: moved times, undo steps, and which editor
 * opened. Many tests set a file status through the seam, which imitates long work: it blocks drags
 * and closes open editors until it is cleared.
 */
#include "TrackFixture.h"
#include "panels/timeline/CaptionPill.h"
#include "panels/timeline/VoiceLine.h"
#include "panels/timeline/VoiceLineEditor.h"
#include "panels/timeline/ZoomRegionBar.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Popover.h"
#include "shell/kit/Spinner.h"
#include "support/ModelSeam.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>

#include <cmath>

using namespace kestrava;

namespace {

class TrackViewsTest : public test::TrackFixture {
protected:
    // Looked up by region id on each call, so the result follows the project's current order.
    // After a removal, index 0 means what was the second region. The region has to exist and have
    // a bar, since the pointer is dereferenced unchecked.
    ZoomRegionBar& bar(std::size_t index) { return *canvas().bar(project->regions().at(index).id); }
    VoiceLine& line(int step) { return *canvas().line(project.step(step)); }

    // Edits a copy of the script and puts it back whole, then settles so that the pills match.
    // nullopt means no caption, while an empty string is a caption without text.
    void caption(int step, const std::optional<QString>& text)
    {
        DemoScript script = project->script();
        script.steps[std::size_t(step)].caption = text;
        seam(*project).setScript(script);
        settle();
    }
};

TEST_F(TrackViewsTest, ZoomBarsStandAtTheirRegionsAndClicksFrameThem)
{
    ASSERT_EQ(project->regions().size(), 2u);
    const ZoomRegion first = project->regions()[0];
    EXPECT_EQ(bar(0).x(), int(std::lround(12 + first.start * scale())));
    // The bar is 2 points shorter than its time span. For the first region, 0.5 to 2.0 s, that is
    // 1.5 * scale - 2.
    EXPECT_EQ(bar(0).width(), int(std::lround((first.end - first.start) * scale() - 2)));
    EXPECT_EQ(bar(0).y(), 86);
    EXPECT_EQ(bar(0).accessibleName(), QStringLiteral("Zoom region from 00:00.5 to 00:02.0"));

    // The middle of the bar is used because its ends belong to the edge handles.
    QTest::mouseClick(&bar(0), Qt::LeftButton, {}, QPoint(bar(0).width() / 2, 14));
    settle();
    EXPECT_EQ(project->framingRegionID(), first.id) << "a click frames the region";
    EXPECT_EQ(project->regions()[0], first) << "and moves nothing";
}

TEST_F(TrackViewsTest, ABodyDragMovesTheRegionLiveAsOneUndoStepAndStopsAtTheEnd)
{
    const ZoomRegion second = project->regions()[1];
    const std::size_t steps = project->history().undoCount();
    // Half a second as pixels, rounded. The tolerance of 1.5 pixels below covers that rounding,
    // while the region's length has to stay the same to 1e-9.
    drag(bar(1), QPoint(bar(1).width() / 2, 14), QPoint(int(std::lround(0.5 * scale())), 0));
    EXPECT_NEAR(project->regions()[1].start, second.start + 0.5, 1.5 / scale());
    EXPECT_NEAR(project->regions()[1].end - project->regions()[1].start, second.end - second.start, 1e-9);
    // The drag sends many small moves that change the region live, yet they have to add up to a
    // single undo step.
    EXPECT_EQ(project->history().undoCount(), steps + 1);
    EXPECT_EQ(project->undoName(), QStringLiteral("Move Zoom"));
    EXPECT_FALSE(bar(1).origin().has_value()) << "the drag has ended";
    EXPECT_TRUE(project->framingRegionID() != second.id) << "a drag is no click";

    // Six seconds are more than the 8 s video has left. The bar's own rule sets no upper limit, so
    // it is the model that moves the region back inside without shortening it.
    drag(bar(1), QPoint(bar(1).width() / 2, 14), QPoint(int(std::lround(6 * scale())), 0));
    EXPECT_DOUBLE_EQ(project->regions()[1].end, project->duration()) << "past the end it ends at the end";
    EXPECT_NEAR(project->regions()[1].end - project->regions()[1].start, second.end - second.start, 1e-9);

    // The right edge dragged far left stops 0.3 s after the start.
    const double start = project->regions()[1].start;
    // The edge handle is a child widget of the bar, found 3 points inside its right end. The drag
    // has to start on it, or the whole region would move.
    QWidget* trailing = bar(1).childAt(bar(1).width() - 3, 14);
    ASSERT_NE(trailing, nullptr);
    drag(*trailing, QPoint(5, 14), QPoint(-int(std::lround(3 * scale())), 0));
    EXPECT_DOUBLE_EQ(project->regions()[1].start, start);
    EXPECT_NEAR(project->regions()[1].end, start + 0.3, 1e-9);
}

TEST_F(TrackViewsTest, ZoomDragsChangeNothingWhileLockedAndTheMenuNudges)
{
    const ZoomRegion first = project->regions()[0];
    seam(*project).setFileStatus(QStringLiteral("Saving"));
    settle();
    // The pointer stays pressed after hold(), so the checks run in the middle of a drag. A check
    // after the release alone would miss a region that moved and jumped back.
    const QPoint held = hold(bar(0), QPoint(bar(0).width() / 2, 14), QPoint(40, 0));
    EXPECT_EQ(project->regions()[0], first);
    EXPECT_FALSE(bar(0).origin().has_value()) << "not even the origin while the pointer is down";
    release(held);
    EXPECT_EQ(project->regions()[0], first);
    seam(*project).setFileStatus(std::nullopt);
    settle();

    QMenu menu;
    bar(0).fillMenu(menu);
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->text());
    EXPECT_EQ(texts,
        QStringList({QStringLiteral("Frame Zoom…"), QStringLiteral("Remove Zoom"), QString(),
            QStringLiteral("Move earlier by 0.1s"), QStringLiteral("Move later by 0.1s"),
            QStringLiteral("Shorten by 0.1s"), QStringLiteral("Extend by 0.1s")}));
    const std::size_t steps = project->history().undoCount();
    // Index 4 is "Move later by 0.1s": the separator takes index 2 in the list of actions, where
    // it appears as the empty text.
    menu.actions()[4]->trigger();
    settle();
    // The menu is filled again before each choice, so that its actions are built from the region
    // as the last nudge left it.
    bar(0).fillMenu(menu);
    menu.actions()[4]->trigger();
    settle();
    EXPECT_NEAR(project->regions()[0].start, first.start + 0.2, 1e-9);
    // Both nudges count, 0.1 + 0.1 = 0.2 s, but they share one undo step because they follow each
    // other quickly. A long pause between the triggers would split them.
    EXPECT_EQ(project->history().undoCount(), steps + 1) << "two nudges within 0.6 s are one step";
    bar(0).fillMenu(menu);
    menu.actions()[1]->trigger();
    settle();
    EXPECT_EQ(project->regions().size(), 1u);
    EXPECT_EQ(project->undoName(), QStringLiteral("Remove Zoom"));
}

TEST_F(TrackViewsTest, CaptionPillsOpenTheSceneEditorThatLongWorkCloses)
{
    caption(1, QStringLiteral("Sign up in seconds"));
    caption(2, QString());
    ASSERT_EQ(canvas().pillCount(), 1u) << "an empty caption has no pill";
    CaptionPill& pill = *canvas().pill(project.step(1));
    // The second scene starts at 2 s and lasts 2 s. The pill is 3 points shorter than that, which
    // leaves a gap before the next one.
    EXPECT_EQ(pill.geometry(), QRect(int(std::lround(12 + 2 * scale())), 118, int(std::lround(2 * scale() - 3)), 26));

    std::vector<QUuid> opened;
    // Replaces the scene editor with a label and records the id, so the test sees which scene a
    // click opens without depending on the real editor.
    canvas().setCaptionEditor([&](VudovaModel&, RefreshHub&, const QUuid& id, std::function<void()>) {
        opened.push_back(id);
        return new QLabel(QStringLiteral("editor"));
    });
    project->play();
    settle();
    QTest::mouseClick(&pill, Qt::LeftButton, {}, QPoint(20, 13));
    settle();
    EXPECT_FALSE(project->isPlaying());
    // The click landed near the pill's left end while the project was playing, and the playhead
    // has to go exactly to the scene's start and not to the time under the pointer.
    EXPECT_DOUBLE_EQ(project->playhead(), 2);
    ASSERT_EQ(opened, std::vector<QUuid>{project.step(1)});
    // A QPointer turns null if the popover is deleted, so the later checks can accept both a
    // hidden popover and one that is gone.
    QPointer<Popover> popover = pill.popover();
    ASSERT_TRUE(popover && popover->isVisible());

    // Emptying the caption takes the pill away; the editor stays where it opened.
    const QRect anchor = popover->anchorRect();
    // An editor that empties its own caption removes the pill it was opened from. The popover must
    // neither close nor jump while someone is still typing.
    caption(1, QString());
    EXPECT_EQ(canvas().pillCount(), 0u);
    ASSERT_TRUE(popover && popover->isVisible());
    EXPECT_EQ(popover->anchorRect(), anchor);

    caption(1, QStringLiteral("Back again"));
    // The pill is looked up anew because the earlier one went away with the empty caption, and the
    // `pill` reference must not be used any more.
    QTest::mouseClick(canvas().pill(project.step(1)), Qt::LeftButton, {}, QPoint(20, 13));
    settle();
    popover = canvas().pill(project.step(1))->popover();
    ASSERT_TRUE(popover && popover->isVisible());
    seam(*project).setFileStatus(QStringLiteral("Saving"));
    settle();
    EXPECT_TRUE(!popover || !popover->isVisible()) << "long work closes the editor";
    EXPECT_TRUE(canvas().pill(project.step(1))->testAttribute(Qt::WA_TransparentForMouseEvents));
    seam(*project).setFileStatus(std::nullopt);
}

TEST_F(TrackViewsTest, VoiceLineLooksFollowTheirState)
{
    using Look = VoiceLine::Look;
    // The last argument is the hover emphasis from 0 to 1, so the `true` passed for the spoken
    // line below stands for 1.
    const Look pending = VoiceLine::look(false, false, false, false, false);
    EXPECT_TRUE(pending.dashed);
    EXPECT_DOUBLE_EQ(pending.fillOpacity, 0.055);
    const Look spoken = VoiceLine::look(true, false, false, false, true);
    EXPECT_FALSE(spoken.dashed);
    EXPECT_DOUBLE_EQ(spoken.fillOpacity, 0.16);
    EXPECT_DOUBLE_EQ(VoiceLine::look(true, true, false, false, false).fillOpacity, 0.26);
    // The third flag marks a conflict and wins over the fourth, which on its own gives the
    // playhead colour in the next check.
    EXPECT_EQ(VoiceLine::look(true, false, true, true, false).border, Theme::danger()) << "conflict first";
    EXPECT_EQ(VoiceLine::look(false, false, false, true, false).border, Theme::playhead());
    EXPECT_NEAR(spoken.border.alphaF(), Theme::voice().alphaF() * 0.75, 0.01);

    VoiceClip clip;
    clip.duration = 1.2;
    // The texts have an order of priority: a missing clip comes before a conflict, and a conflict
    // before changed text or voice. Both flags are set here, so only the order decides.
    EXPECT_EQ(VoiceLine::help(std::nullopt, true, true, 0),
        QStringLiteral("Not generated yet. Click to edit the line or generate it."));
    EXPECT_TRUE(VoiceLine::help(clip, true, true, 0).startsWith(QStringLiteral("This line runs into")));
    EXPECT_TRUE(VoiceLine::help(clip, false, true, 0).startsWith(QStringLiteral("The text or voice changed")));
    // The end is the start plus the clip's length: 2.5 + 1.2 = 3.7.
    EXPECT_EQ(
        VoiceLine::help(clip, false, false, 2.5), QStringLiteral("00:02.5 to 00:03.7. Drag to retime, click to edit."));

    const std::vector<VoiceWord> words{{QStringLiteral("Sign"), 0, 0.3}, {QStringLiteral("up"), 0.4, 0.6}};
    EXPECT_FALSE(VoiceLine::wordsFit({}, 100, 200));
    // The words begin 0.4 s apart, which is 80 points at a scale of 200 but only 8 at a scale of
    // 20.
    EXPECT_TRUE(VoiceLine::wordsFit(words, 200, 200));
    EXPECT_FALSE(VoiceLine::wordsFit(words, 20, 200)) << "too close at a small scale";

    // The clip of 1.2 s now runs from 3.5 to 4.7 s and overlaps the line at 4 s. Only the line
    // that runs over is warned about, not the one it runs into.
    project->moveVoice(project.step(0), 3.5);
    settle();
    EXPECT_TRUE(line(0).toolTip().startsWith(QStringLiteral("This line runs into"))) << "into scene 3's line at 4 s";
    EXPECT_FALSE(line(2).toolTip().startsWith(QStringLiteral("This line runs into")));
}

TEST_F(TrackViewsTest, VoiceLinesStandAtTheirAudioAndADragMovesIt)
{
    ASSERT_EQ(canvas().lineCount(), 2u);
    VoiceLine& first = line(0);
    // A spoken line is as wide as its audio, 1.2 s less a gap of 3 points, and not as wide as its
    // 2 s scene.
    EXPECT_EQ(first.geometry(), QRect(12, 148, int(std::lround(1.2 * scale() - 3)), 42));
    EXPECT_TRUE(first.shownClip().has_value());
    EXPECT_TRUE(first.spoken().isVisibleTo(&first));
    EXPECT_TRUE(test::eventually([&] { return !first.spoken().samples().empty(); }))
        << "peaks come off the main thread";

    const std::size_t steps = project->history().undoCount();
    drag(first, QPoint(20, 20), QPoint(int(std::lround(0.5 * scale())), 0));
    EXPECT_NEAR(project->voice().at(project.step(0)).offset, 0.5, 1.5 / scale());
    EXPECT_EQ(project->history().undoCount(), steps + 1);
    EXPECT_EQ(project->undoName(), QStringLiteral("Move Voice"));
    EXPECT_FALSE(first.editing()) << "a drag never opens the editor";
    EXPECT_EQ(first.x(), int(std::lround(12 + project->voice().at(project.step(0)).offset * scale())));

    // Three seconds to the left would put the clip before the video, so the offset is held at
    // exactly 0.
    drag(first, QPoint(20, 20), QPoint(-int(std::lround(3 * scale())), 0));
    EXPECT_DOUBLE_EQ(project->voice().at(project.step(0)).offset, 0) << "kept at the video's start";

    // New narration leaves the old clip stored: the line waits to be spoken, a step long, where the clip starts.
    project->setNarration(project.step(2), QStringLiteral("Revenue grows every week."));
    settle();
    VoiceLine& edited = line(2);
    EXPECT_FALSE(edited.shownClip().has_value());
    EXPECT_TRUE(edited.pending().isVisibleTo(&edited));
    EXPECT_EQ(edited.width(), int(std::lround(2 * scale() - 3)));
    EXPECT_EQ(edited.toolTip(), QStringLiteral("Not generated yet. Click to edit the line or generate it."));
    // The stored offset is read just before the drag. The line shows no clip now, but its position
    // still comes from the old one, and moving the line has to move that.
    const double offset = project->voice().at(project.step(2)).offset;
    drag(edited, QPoint(20, 20), QPoint(20, 0));
    EXPECT_NE(project->voice().at(project.step(2)).offset, offset) << "the drag moves the stored clip";
}

TEST_F(TrackViewsTest, AClickOpensTheLineEditorOnTheSpokenLine)
{
    VoiceLine& first = line(0);
    QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    ASSERT_TRUE(first.editing());
    auto* editor = qobject_cast<VoiceLineEditor*>(first.popover()->content());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->draft(), QStringLiteral("Sign up in one click."));
    EXPECT_TRUE(editor->text().hasFocus()) << "the text takes the keys";
    // The state is worked out from the project, the step and the draft alone, so it can be checked
    // without looking at the editor's buttons.
    const VoiceLineEditor::State state = VoiceLineEditor::state(*project, project.step(0), editor->draft());
    EXPECT_EQ(state.scene, 1);
    EXPECT_EQ(state.clipDuration, 1.2);
    EXPECT_TRUE(state.timing);
    EXPECT_FALSE(state.saveShown) << "nothing to save";
    EXPECT_TRUE(state.playEnabled);
    EXPECT_EQ(state.removeText, QStringLiteral("Remove"));
    EXPECT_EQ(state.speakText, project->voiceCTA()) << "no voice key here";
    EXPECT_TRUE(state.speakEnabled);

    // One more character makes the draft differ from the saved line. Saving then becomes possible,
    // and playing is disabled because the audio no longer matches the text.
    editor->text().insertPlainText(QStringLiteral("!"));
    settle();
    EXPECT_TRUE(editor->button(QStringLiteral("Save text")).isVisible());
    EXPECT_FALSE(editor->button(QStringLiteral("Play from here")).isEnabled()) << "the draft is not what was spoken";

    editor->button(QStringLiteral("Remove")).click();
    settle();
    EXPECT_FALSE(project->script().steps[0].narration.has_value());
    EXPECT_FALSE(project->voice().count(project.step(0))) << "its audio goes too";
}

TEST_F(TrackViewsTest, LongWorkClosesTheLineEditorAndAGeneratingLineSpins)
{
    VoiceLine& first = line(0);
    QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    QPointer<Popover> popover = first.popover();
    ASSERT_TRUE(popover && popover->isVisible());
    seam(*project).setFileStatus(QStringLiteral("Saving"));
    settle();
    EXPECT_TRUE(!popover || !popover->isVisible()) << "long work closes the editor";
    EXPECT_FALSE(first.editing());
    EXPECT_TRUE(first.testAttribute(Qt::WA_TransparentForMouseEvents)) << "the line ignores the pointer meanwhile";
    // Tried while the status is still set: a click during long work must not open the editor
    // again.
    QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    EXPECT_FALSE(first.editing());
    seam(*project).setFileStatus(std::nullopt);
    settle();
    EXPECT_FALSE(first.testAttribute(Qt::WA_TransparentForMouseEvents));

    // While this scene's voice is made, its waiting line shows a turning spinner before "Generating…".
    project->setNarration(project.step(1), QStringLiteral("Pick a plan."));
    project->setNarration(project.step(2), QStringLiteral("Revenue grows every week."));
    seam(*project).setVoiceState(VoiceState::generating(project.step(2), 0, 1));
    settle();
    auto* spinner = line(2).pending().findChild<Spinner*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisibleTo(&line(2)));
    // The spinner is 12 points high and sits at 15, which centres it in the line's 42 points: 15 +
    // 12 + 15.
    EXPECT_EQ(spinner->geometry(), QRect(7, 15, 12, 12));
    ASSERT_TRUE(line(1).pending().isVisibleTo(&line(1)));
    EXPECT_FALSE(line(1).pending().findChild<Spinner*>()->isVisibleTo(&line(1))) << "only the scene being spoken";
    seam(*project).setVoiceState(VoiceState::idle());
    settle();
    EXPECT_FALSE(spinner->isVisibleTo(&line(2)));
}

TEST_F(TrackViewsTest, TheLineBorderBrightensGraduallyUnderThePointer)
{
    VoiceLine& first = line(0);
    EXPECT_DOUBLE_EQ(first.emphasis(), 0);
    // Built by hand with the local, window and global positions, so that hovering can be tested
    // without the real pointer.
    QEnterEvent enter(QPointF(20, 20), first.mapTo(&window, QPointF(20, 20)), first.mapToGlobal(QPointF(20, 20)));
    QApplication::sendEvent(&first, &enter);
    // Read without settling in between: an emphasis that jumped straight to 1 would fail here.
    EXPECT_LT(first.emphasis(), 1) << "the change animates";
    EXPECT_TRUE(test::eventually([&] { return first.emphasis() == 1; }, 2000));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&first, &leave);
    EXPECT_TRUE(test::eventually([&] { return first.emphasis() == 0; }, 2000));
    const VoiceLine::Look halfway = VoiceLine::look(true, false, false, false, 0.5);
    // The border's share of opacity runs from 0.32 at rest to 0.75 under the pointer, so half
    // emphasis gives (0.32 + 0.75) / 2 = 0.535.
    EXPECT_NEAR(halfway.border.alphaF(), Theme::voice().alphaF() * (0.32 + 0.75) / 2, 0.01);
}

TEST_F(TrackViewsTest, TheLineEditorSavesWhatIsLeftInItAndCancelSavesNothing)
{
    const QUuid scene = project.step(1);
    // Opens a fresh editor on a scene without narration. Each call creates a new popover, which
    // the test deletes itself before going on, so that no earlier draft or popup affects the next
    // round.
    const auto open = [&] {
        auto* popover = new Popover(&window);
        auto* editor = new VoiceLineEditor(*project, hub, scene);
        popover->setContent(editor);
        popover->open(window, Popover::Edge::below);
        settle();
        return std::pair{popover, editor};
    };
    auto [popover, editor] = open();
    const VoiceLineEditor::State fresh = VoiceLineEditor::state(*project, scene, editor->draft());
    EXPECT_EQ(fresh.removeText, QStringLiteral("Cancel"));
    EXPECT_EQ(fresh.removeHelp, QStringLiteral("Discard this draft"));
    EXPECT_TRUE(fresh.note) << "no clip and no voice";
    EXPECT_FALSE(fresh.saveEnabled);
    editor->text().setPlainText(QStringLiteral("   "));
    // Blank text counts as nothing to save, even though the draft is not empty.
    EXPECT_FALSE(VoiceLineEditor::state(*project, scene, editor->draft()).saveEnabled) << "spaces are blank";
    editor->text().setPlainText(QStringLiteral("Then pick a plan."));
    // Closing normally keeps the text, so "Cancel" has to drop the draft first. The second round
    // uses the same text and closes without the button, which makes the button the only
    // difference.
    editor->button(QStringLiteral("Cancel")).click();
    settle();
    EXPECT_FALSE(project->script().steps[1].narration.has_value()) << "cancel saves nothing";
    delete popover;

    std::tie(popover, editor) = open();
    editor->text().setPlainText(QStringLiteral("Then pick a plan."));
    popover->close();
    settle();
    EXPECT_EQ(project->script().steps[1].narration, QStringLiteral("Then pick a plan.")) << "closing keeps the text";
    delete popover;
}

} // namespace
