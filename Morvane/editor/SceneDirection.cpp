#include "editor/VudovaModel.h"

using namespace Qt::StringLiterals;

namespace kestrava {

void VudovaModel::directShots(const QString& brief)
{
    const Batch batch(*this);
    if (scriptLocked() || !document_.recording)
        return;
    // Shots are directed by an AI provider only.
    std::optional<PlannerConfig> config = aiWriter();
    if (!config)
        return;
    pause();
    setProgressLabel(u"Preparing scene frames…"_s);
    // The user's click is the leave to send this project's scene frames to the provider.
    VisualDirector director{std::move(*config), std::nullopt, false, brief};
    ai_.creationTask.start([this, director = std::move(director)](std::stop_token token) {
        return finishShots(director, true, token);
    });
}

} // namespace kestrava
