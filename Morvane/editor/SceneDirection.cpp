#include "editor/VudovaModel.h"

using namespace Qt::StringLiterals;

namespace kestrava {

void VudovaModel::directShots(const QString& brief)
{
    if (scriptLocked() || !document_.recording)
        return;
    // Shots are directed by an AI provider only.
    if (ai_.plannerSource == PlannerSource::builtIn) {
        setShowPlannerSettings(true);
        return;
    }
    PlannerConfig config = plannerConfig();
    if (!config.key || config.key->isEmpty()) {
        if (config.source == PlannerSource::kestrava)
            setShowAccount(true);
        else
            setShowPlannerSettings(true);
        return;
    }
    pause();
    setProgressLabel(u"Preparing scene frames…"_s);
    // The user's click is the leave to send this project's scene frames to the provider.
    VisualDirector director{std::move(config), std::nullopt, false, brief};
    ai_.creationTask.start([this, director = std::move(director)](std::stop_token token) {
        return finishShots(director, true, token);
    });
}

} // namespace kestrava
