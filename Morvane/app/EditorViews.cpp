#include "app/EditorViews.h"

#include "panels/script/SceneMenu.h"
#include "panels/stage/StageView.h"
#include "panels/timeline/TimelinePane.h"
#include "panels/timeline/TrackCanvas.h"
#include "panels/timeline/TransportBar.h"
#include "panels/voice/VoiceControls.h"
#include "panels/voice/VoiceSettings.h"
#include "panels/walkthrough/WalkthroughDesk.h"
#include "shell/VudovaView.h"

namespace kestrava {

void placeEditorViews(VudovaView& editor)
{
    editor.setStage(new StageView(editor.model(), editor.hub()));
    auto* timeline = new TimelinePane(editor.model(), editor.hub());
    timeline->canvas().setSceneMenu(&SceneMenu::fill);
    timeline->transport().setVoiceControls(new VoiceControls(editor.model(), editor.hub()));
    editor.setTimeline(timeline);
    editor.setWalkthroughDesk(new WalkthroughDesk(
        editor.model(), editor.hub(), [&editor] { return new VoiceSettings(editor.model(), editor.hub(), true); }));
}

} // namespace kestrava
