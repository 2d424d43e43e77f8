#include "app/EditorViews.h"

#include "panels/film/MotionPanel.h"
#include "panels/music/MusicPanel.h"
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

namespace kestrava {

void placeEditorViews(VudovaView& editor)
{
    auto* stage = new StageView(editor.model(), editor.hub());
    stage->canvas().setEditing(new CanvasEditing(editor.model(), editor.hub()));
    editor.setStage(stage);
    editor.setSidePanel(
        WorkRow::Panel::style, new InspectorCard(editor.model(), editor.hub(), UserDefaults::standard()));
    editor.setSidePanel(WorkRow::Panel::effects, new EffectsPanel(editor.model(), editor.hub()));
    auto* timeline = new TimelinePane(editor.model(), editor.hub());
    timeline->canvas().setSceneMenu(&SceneMenu::fill);
    timeline->canvas().setCaptionEditor(
        [](VudovaModel& model, RefreshHub& hub, const QUuid& scene, std::function<void()> dismiss) -> QWidget* {
            return new StepEditor(model, hub, scene, false, std::move(dismiss));
        });
    timeline->transport().setVoiceControls(new VoiceControls(editor.model(), editor.hub()));
    editor.setTimeline(timeline);
    editor.setSidePanel(WorkRow::Panel::music, new MusicPanel(editor.model(), editor.hub()));
    editor.setSidePanel(WorkRow::Panel::motion, new MotionPanel(editor.model(), editor.hub(), [&editor] {
        return new ShotInspector(editor.model(), editor.hub());
    }));
    editor.setWalkthroughDesk(new WalkthroughDesk(
        editor.model(), editor.hub(), [&editor] { return new VoiceSettings(editor.model(), editor.hub(), true); }));
    editor.setReviewSidebar(new WalkthroughSidebar(
        editor.model(), editor.hub(), [&editor] { return new VoiceSettings(editor.model(), editor.hub(), true); }));
}

} // namespace kestrava
