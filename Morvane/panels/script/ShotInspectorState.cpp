#include "panels/script/ShotInspectorState.h"

#include <QTextBoundaryFinder>

namespace kestrava {

ShotInspectorState ShotInspectorState::of(const Input& input)
{
    ShotInspectorState state;
    if (input.directing) {
        state.progress = true;
        return state;
    }
    state.header = input.hasDirection;
    state.controls = input.hasDirection && input.enabled && !input.repeatPass;
    if (input.hasDirection && !input.repeatPass)
        return state;
    if (input.source == PlannerSource::builtIn)
        state.request = Request::chooseDirector;
    else if (input.needsSignIn)
        state.request = Request::signIn;
    else if (input.scenes > sceneLimit)
        state.request = Request::tooManyScenes;
    else
        state.request = Request::brief;
    state.charges = state.request == Request::brief && input.source != PlannerSource::kestrava;
    return state;
}

QString ShotInspectorState::limitedBrief(const QString& brief)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, brief);
    int count = 0;
    while (graphemes.toNextBoundary() != -1) {
        if (++count == briefLimit)
            return brief.left(graphemes.position());
    }
    return brief;
}

} // namespace kestrava
