/*
 * Adds planner-proposed effects to the script's steps and can take them back. applyEffectPrompt()
 * checks the request, closes the editing gate through the plan state and starts effectsEdit() as
 * the plan task. That coroutine appends what fits to each step and keeps the earlier effect lists,
 * which undoEffects() later puts back by step ID.
 */
#include "editor/VudovaModel.h"

#include "ai/ScenarioPlanner.h"
#include "base/Cancelled.h"
#include "base/Text.h"
#include "model/PlannerError.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

// The most effects one scene holds.
constexpr std::size_t effectsPerStep = DemoStep::maxEffects;

QString addedNotice(std::size_t total)
{
    if (total == 0)
        return u"No effects added. Try a step with room for an effect."_s;
    if (total == 1)
        return u"Added one effect."_s;
    return u"Added %1 effects."_s.arg(total);
}

} // namespace

void VudovaModel::applyEffectPrompt()
{
    const Batch batch(*this);
    const QString instruction = text::trimmed(ai_.effectPrompt);
    // The plan state set below makes scriptLocked() true, so a second request made while one is
    // running ends here.
    if (instruction.isEmpty() || scriptLocked() || document_.script.steps.empty())
        return;
    PlannerConfig config = plannerConfig();
    if (config.source == PlannerSource::builtIn) {
        setEffectNotice(u"Choose an AI planner first."_s);
        return;
    }
    if (!config.key || config.key->isEmpty()) {
        const PlannerError missing
            = config.source == PlannerSource::kestrava ? PlannerError::signedOut() : PlannerError::missingKey();
        setEffectNotice(missing.sentence());
        return;
    }
    pause();
    setPlanState(PlanState::editingEffects());
    setEffectNotice(std::nullopt);
    ai_.planTask.start([this, instruction, config = std::move(config)](std::stop_token token) {
        return effectsEdit(instruction, config, token);
    });
}

QCoro::Task<void> VudovaModel::effectsEdit(QString instruction, PlannerConfig config, std::stop_token token)
{
    Steps steps(*this);
    try {
        const std::vector<std::vector<StepEffect>> proposed
            = co_await steps(ScenarioPlanner::effects(instruction, document_.script.steps, config, token));
        // Checked before the first edit, so a request stopped during the wait leaves the script as
        // it was.
        throwIfCancelled(token);

        std::size_t total = 0;
        EffectBackups backups;
        // Lists are matched to steps by position; surplus lists are ignored, and steps without a
        // list stay unchanged.
        const std::size_t count = std::min(proposed.size(), document_.script.steps.size());
        for (std::size_t index = 0; index < count; ++index) {
            const DemoStep& step = document_.script.steps[index];
            // The inner min keeps the unsigned subtraction from wrapping when a step is already
            // over the limit. A step one short of the limit with three proposals has room 1 and
            // takes just the first.
            const std::size_t room = effectsPerStep - std::min(effectsPerStep, step.effects.size());
            const std::size_t take = std::min(room, proposed[index].size());
            if (take == 0)
                continue;
            const QUuid id = step.id;
            // Runs for the first step that gains an effect, so the whole batch shares one undo
            // entry and a batch that adds nothing leaves none.
            if (total == 0) {
                remember(u"Add Effects"_s);
                selectStep(id);
            }
            backups[id] = document_.script.steps[index].effects;
            editScript([&](DemoScript& script) {
                auto& effects = script.steps[index].effects;
                effects.insert(effects.end(), proposed[index].begin(), proposed[index].begin() + std::ptrdiff_t(take));
            });
            total += take;
        }
        if (total > 0) {
            setBeforeEffects(std::move(backups));
            // The prompt is cleared after a success; when nothing fitted, the text stays for
            // another try.
            setEffectPrompt({});
        }
        setEffectNotice(addedNotice(total));
    } catch (const Cancelled&) {
    } catch (const std::exception& failure) {
        if (!token.stop_requested())
            setEffectNotice(QString::fromUtf8(failure.what()));
    }
    // A stopped request's state was reset by whoever stopped it, and may belong to a newer request by now.
    if (!token.stop_requested() && ai_.planState.kind == PlanState::Kind::editingEffects)
        setPlanState(PlanState::idle());
}

void VudovaModel::undoEffects()
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    remember(u"Remove Effects"_s);
    const EffectBackups backups = ai_.beforeEffects;
    // Steps are found by ID because they may have moved since; a step that has been deleted
    // matches nothing and is skipped.
    for (const auto& [id, effects] : backups) {
        editScript([&](DemoScript& script) {
            for (DemoStep& step : script.steps)
                if (step.id == id)
                    step.effects = effects;
        });
    }
    setBeforeEffects({});
    setEffectNotice(std::nullopt);
}

} // namespace kestrava
