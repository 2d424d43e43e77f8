#include "app/EditorViews.h"

#include "panels/timeline/TimelinePane.h"
#include "shell/VudovaView.h"

namespace kestrava {

void placeEditorViews(VudovaView& editor)
{
    editor.setTimeline(new TimelinePane(editor.model(), editor.hub()));
}

} // namespace kestrava
