/*
 * Asks the model for visual effects and turns its answer into one effect list per step. effects()
 * sends the prompt together with the numbered step list from effectsContext() and passes the
 * answer to decodeEffects(), which cuts out the braced JSON, decodes it and pairs lists with steps
 * by position alone. An answer without such JSON, or of the wrong shape, fails as a whole with one
 * planner error.
 */
#include "ai/ScenarioPlanner.h"

#include "base/Text.h"
#include "model/PlannerError.h"

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

constexpr std::size_t effectsPerStep = DemoStep::maxEffects;

struct EffectsEntry {
    std::vector<StepEffect> effects;
    static EffectsEntry fromJson(const JsonReader& in)
    {
        // The empty default lets an entry leave out "effects" for a step that gets none.
        return {in.value<std::vector<StepEffect>>("effects", {})};
    }
};

struct EffectsResult {
    std::vector<EffectsEntry> steps;
    static EffectsResult fromJson(const JsonReader& in) { return {in.get<std::vector<EffectsEntry>>("steps")}; }
};

PlannerError unreadableEffects()
{
    return PlannerError::invalidPlan(u"Request one effect on a specific step and try again."_s);
}

} // namespace

QString ScenarioPlanner::effectsContext(const std::vector<DemoStep>& steps)
{
    QStringList lines;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const DemoStep& step = steps[i];
        // Numbering starts at 1, so index 0 is sent as "1. title caption"; without a caption the
        // line ends in the space after the title.
        lines << QString::number(i + 1) + u". "_s + text::truncatedToGraphemes(step.title(), 74) + u' '
                + (step.caption ? text::truncatedToGraphemes(*step.caption, 64) : QString());
    }
    return lines.join(u'\n');
}

std::vector<std::vector<StepEffect>> ScenarioPlanner::decodeEffects(const QString& answer, std::size_t stepCount)
{
    const auto span = bracedSpan(answer);
    if (!span)
        throw unreadableEffects();
    EffectsResult result;
    try {
        result = decodeJson<EffectsResult>(parseJson(span->toStdString()));
    } catch (const JsonError&) {
        throw unreadableEffects();
    }
    // Entries carry no step number: with 4 entries for 5 steps nothing would tell which step was
    // left out.
    if (result.steps.size() != stepCount)
        throw unreadableEffects();
    std::vector<std::vector<StepEffect>> effects;
    for (EffectsEntry& entry : result.steps) {
        // Surplus effects are cut from the end instead of failing the answer.
        if (entry.effects.size() > effectsPerStep)
            entry.effects.resize(effectsPerStep);
        // Ids come from the answer: fresh ones keep them unique in the project.
        for (StepEffect& effect : entry.effects)
            effect.id = QUuid::createUuid();
        effects.push_back(std::move(entry.effects));
    }
    return effects;
}

QCoro::Task<std::vector<std::vector<StepEffect>>> ScenarioPlanner::effects(
    QString prompt, std::vector<DemoStep> steps, PlannerConfig config, std::stop_token stop)
{
    const QString answer = co_await ask(prompt, effectsContext(steps), u"effects"_s, std::move(config), stop);
    co_return decodeEffects(answer, steps.size());
}

} // namespace kestrava
