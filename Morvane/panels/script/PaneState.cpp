#include "panels/script/PaneState.h"

#include "base/AppInfo.h"
#include "editor/VudovaModel.h"

namespace kestrava {

PaneState PaneState::of(const Input& input)
{
    PaneState state;
    state.title = input.progress && input.scenes == 0 ? QStringLiteral("Source") : QStringLiteral("Scenes");
    state.showsCount = input.scenes > 0;
    state.showsDescription = input.hasPrompt && !input.samplePage && !input.locked;
    state.addSymbol = input.capture ? QStringLiteral("plus.square.on.square") : QStringLiteral("plus");
    state.addHelp = input.capture ? QStringLiteral("Duplicate selected scene") : QStringLiteral("Add a scene");
    state.canAdd = !input.locked;
    if (input.scenes > 0)
        state.middle = Middle::scenes;
    else if (input.progress)
        state.middle = Middle::pageReading;
    state.foot = input.running || input.progress ? Foot::creationDetails : Foot::composer;
    return state;
}

PaneState::Input PaneState::input(const VudovaModel& model)
{
    const DemoScript& script = model.script();
    return {int(script.steps.size()), model.progressLabel().has_value(),
        model.runState().kind == RunState::Kind::running, model.scriptLocked(), !model.prompt().isEmpty(),
        script.url == AppInfo::sampleURL(), script.capture.has_value()};
}

} // namespace kestrava
