/*
 * Builds the concrete panel views and plugs them into the editor window, so the window itself
 * needs only slots and factories. Some views are made at once and placed; others are handed over
 * as lambdas that make a fresh view on each call. All of them work on the editor's one model and
 * one refresh hub, which is how a change made in one panel reaches the others. The lambdas hold
 * references to the editor or its parts and must not be called after it is gone.
 */
#include "app/EditorViews.h"

#include "panels/film/FilmChoiceButton.h"
#include "panels/film/FilmMonitor.h"
#include "panels/film/MotionPanel.h"
#include "panels/music/MusicChoice.h"
#include "panels/music/MusicPanel.h"
#include "panels/script/FramePermission.h"
#include "panels/script/PlannerSettings.h"
#include "panels/script/SceneMenu.h"
#include "panels/script/ShotInspector.h"
#include "panels/script/StepEditor.h"
#include "panels/stage/StageCanvas.h"
#include "panels/stage/StageView.h"
#include "panels/style/CanvasEditing.h"
#include "panels/style/EffectsPanel.h"
#include "panels/style/InspectorCard.h"
#include "panels/timeline/TimelinePane.h"
#include "panels/timeline/TrackCanvas.h"
#include "panels/timeline/TransportBar.h"
#include "panels/voice/VoiceControls.h"
#include "panels/voice/VoiceSettings.h"
#include "panels/walkthrough/WalkthroughDesk.h"
#include "panels/walkthrough/WalkthroughSidebar.h"
#include "shell/VudovaView.h"
#include "shell/kit/RefreshHub.h"

namespace kestrava {

namespace {

// `view`, bound to the review, shows its values again whenever the review changes.
template <typename View> QWidget* followingReview(RefreshHub& hub, View* view)
{
    // The view reads its values through a binding, which does not announce changes by itself.
    // Without this watch it would go on showing the old choice after the review's notes change.
    hub.watch(view, {{EditorProperty::walkthroughNotes}}, [view] { view->refresh(); });
    return view;
}

} // namespace

ReviewParts reviewParts(VudovaView& editor)
{
    VudovaModel& model = editor.model();
    RefreshHub& hub = editor.hub();
    ReviewParts parts;
    // The model and hub are captured by reference, the editor is not, so the factories outlive
    // this call but not the editor's model and hub.
    parts.voiceSettings = [&model, &hub] { return new VoiceSettings(model, hub, true); };
    parts.templateButton = [&model, &hub](Binding<FilmChoice> film) {
        return followingReview(hub, new FilmChoiceButton(model, std::move(film), true));
    };
    parts.musicChoice = [&model, &hub](Binding<std::optional<MusicBrief>> brief) {
        return followingReview(hub, new MusicChoice(model, std::move(brief)));
    };
    // The settings views get the hub directly and are not wrapped in followingReview; they have no
    // binding to the review.
    parts.plannerSettings = [&model, &hub]() -> QWidget* { return new PlannerSettings(model, hub); };
    parts.framePermission = [&model, &hub](Binding<FilmChoice> film) {
        return followingReview(hub, new FramePermission(model, hub, std::move(film)));
    };
    return parts;
}

void placeEditorViews(VudovaView& editor)
{
    // The canvas receives its editing layer and film monitor before the stage goes into the
    // window, so the window gets a complete stage.
    auto* stage = new StageView(editor.model(), editor.hub());
    stage->canvas().setEditing(new CanvasEditing(editor.model(), editor.hub()));
    stage->canvas().setFilm(new FilmMonitor(editor.model(), editor.hub(), StageCanvas::cornerRadius));
    editor.setStage(stage);
    editor.setSidePanel(
        WorkRow::Panel::style, new InspectorCard(editor.model(), editor.hub(), UserDefaults::standard()));
    editor.setSidePanel(WorkRow::Panel::effects, new EffectsPanel(editor.model(), editor.hub()));
    auto* timeline = new TimelinePane(editor.model(), editor.hub());
    timeline->canvas().setSceneMenu(&SceneMenu::fill);
    // Runs once per caption edit and makes an editor for the scene with the given id. The caller
    // supplies `dismiss`, which the editor uses to close itself.
    timeline->canvas().setCaptionEditor(
        [](VudovaModel& model, RefreshHub& hub, const QUuid& scene, std::function<void()> dismiss) -> QWidget* {
            return new StepEditor(model, hub, scene, false, std::move(dismiss));
        });
    timeline->transport().setVoiceControls(new VoiceControls(editor.model(), editor.hub()));
    editor.setTimeline(timeline);
    editor.setSidePanel(WorkRow::Panel::music, new MusicPanel(editor.model(), editor.hub()));
    // The shot inspector is left as a factory, so the motion panel decides when one is made.
    editor.setSidePanel(WorkRow::Panel::motion, new MotionPanel(editor.model(), editor.hub(), [&editor] {
        return new ShotInspector(editor.model(), editor.hub());
    }));
    editor.setWalkthroughDesk(new WalkthroughDesk(
        editor.model(), editor.hub(), [&editor] { return new VoiceSettings(editor.model(), editor.hub(), true); }));
    // The sidebar gets its own set of factories for the footer, bound to the same model and hub as
    // the desk above.
    editor.setReviewSidebar(new WalkthroughSidebar(editor.model(), editor.hub(), reviewParts(editor)));
}

} // namespace kestrava
