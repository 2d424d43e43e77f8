#pragma once

// What the benchmarks' editor models are made of: no browser (a take can only come from the project's own
// media), the live account, and stored choices kept only for the run.

#include "editor/VudovaModel.h"

#include <memory>

namespace kestrava::bench {

class StillEngine final : public PageEngine {
public:
    void setLoadStateHandler(std::function<void(const PageLoadState&)>) override { }
    QCoro::Task<void> load(QUrl, std::stop_token) override { co_return; }
    AutomationEngine* automation() override { return nullptr; }
    void blank() override { }
    void stopLoading() override { }
    QCoro::Task<RecordingRun::Take> record(
        DemoScript, RecordingClock&, bool, StepStatusHandler, std::stop_token) override
    {
        co_return {};
    }
    const std::vector<InteractionEvent>& events() const override { return events_; }
    const std::map<QUuid, QPointF>& focus() const override { return focus_; }

private:
    std::vector<InteractionEvent> events_;
    std::map<QUuid, QPointF> focus_;
};

inline Collaborators stillCollaborators()
{
    Collaborators collaborators;
    collaborators.engine = std::make_unique<StillEngine>();
    collaborators.license = HostedAccount::live();
    collaborators.choices = StoredChoices(true);
    return collaborators;
}

} // namespace kestrava::bench
