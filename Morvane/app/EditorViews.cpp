#include "app/EditorViews.h"

#include "panels/stage/StageView.h"
#include "panels/timeline/TimelinePane.h"
#include "shell/VudovaView.h"

namespace kestrava {

void placeEditorViews(VudovaView& editor)
{
    editor.setStage(new StageView(editor.model(), editor.hub()));
    editor.setTimeline(new TimelinePane(editor.model(), editor.hub()));
}

} // namespace kestrava
