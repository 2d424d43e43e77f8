#include "panels/script/ScriptPanels.h"

#include "panels/script/EditHistory.h"
#include "panels/script/RecordingPath.h"
#include "panels/script/ScriptComposer.h"
#include "panels/script/ScriptPane.h"
#include "panels/script/StepEditor.h"
#include "shell/SceneInspector.h"
#include "shell/VudovaBar.h"
#include "shell/VudovaView.h"

namespace kestrava {

void ScriptPanels::install(VudovaView& window)
{
    auto* pane = new ScriptPane(window.model(), window.hub());
    pane->setComposer(new ScriptComposer(window.model(), window.hub()));
    window.setScriptPane(pane);
    window.bar().setEditHistory(new EditHistory(window.model(), window.hub()));
    window.setRecordingPath(new RecordingPath(window.model(), window.hub()));
    window.sceneInspector().setStepEditor([&window](const QUuid& step) {
        return std::make_unique<StepEditor>(window.model(), window.hub(), step, true, std::function<void()>());
    });
}

} // namespace kestrava
