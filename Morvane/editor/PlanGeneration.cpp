#include "editor/VudovaModel.h"

#include "ai/OfflinePlanner.h"
#include "ai/ScenarioPlanner.h"
#include "base/Cancelled.h"
#include "base/Text.h"
#include "base/Worker.h"
#include "capture/AutomationEngine.h"
#include "model/PlannerError.h"

using namespace Qt::StringLiterals;

namespace kestrava {

void VudovaModel::generatePlan()
{
    const Batch batch(*this);
    if (document_.script.capture || scriptLocked() || addressChanged())
        return;
    setVoiceState(VoiceState::idle());
    PlannerConfig config = plannerConfig();
    if (config.source == PlannerSource::kestrava && (!config.key || config.key->isEmpty())) {
        setShowAccount(true);
        return;
    }
    setEditingStepID(std::nullopt);
    setPlanState(PlanState::planning());
    ai_.planTask.start([this, config = std::move(config)](std::stop_token token) { return planning(config, token); });
}

QCoro::Task<void> VudovaModel::planning(PlannerConfig config, std::stop_token token)
{
    Steps steps(*this);
    try {
        if (page_.needsPageLoad || page_.loadState.kind != PageLoadState::Kind::loaded) {
            co_await steps(engine().load(document_.script.url, token));
            setNeedsPageLoad(false);
        }
        const QString dom = co_await steps(engine().reader().domSnapshot(token));
        const QString instruction = text::trimmed(document_.prompt);
        const QUrl url = document_.script.url;
        if (instruction.isEmpty())
            throw PlannerError::emptyPrompt();

        DemoScript plan;
        if (config.source == PlannerSource::builtIn) {
            // Named first: g++ 12 destroys a closure written inside a co_await expression twice.
            auto offline = [instruction, url](std::stop_token) { return OfflinePlanner::plan(instruction, url); };
            plan = co_await steps(onWorker(token, std::move(offline)));
        } else {
            const QString answer = co_await steps(
                ScenarioPlanner::ask(instruction, ScenarioPlanner::context(url, dom), u"plan"_s, config, token));
            plan = ScenarioPlanner::decode(answer, url);
        }
        throwIfCancelled(token);

        remember(u"Generate Plan"_s);
        setVideoNotice(std::nullopt);
        setBeforeEffects({});
        editScript([&](DemoScript& script) { script.steps = std::move(plan.steps); });
        setPlayhead(0);
        scriptChanged();
        if (config.source != PlannerSource::builtIn)
            co_await steps(narrateIfReady(token));
        throwIfCancelled(token);
        setPlanState(PlanState::idle());
    } catch (const Cancelled&) {
        // A stopped run's state was reset by whoever stopped it, and may belong to a newer run by now.
        if (!token.stop_requested() && ai_.planState.kind == PlanState::Kind::planning)
            setPlanState(PlanState::idle());
    } catch (const std::exception& failure) {
        if (!token.stop_requested())
            setPlanState(PlanState::failed(QString::fromUtf8(failure.what())));
    }
}

} // namespace kestrava
