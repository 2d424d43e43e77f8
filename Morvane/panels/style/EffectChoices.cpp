/*
 * Stateless lookups and texts for the effects panel. Scenes and effects are found by id and
 * returned as indexes, which hold only until the list they came from changes.
 */
#include "panels/style/EffectChoices.h"

#include "model/PlannerNames.h"

#include <algorithm>

namespace kestrava {

std::optional<std::size_t> EffectChoices::step(const DemoScript& script, const std::optional<QUuid>& selected)
{
    if (!selected)
        return std::nullopt;
    const auto found = std::find_if(
        script.steps.begin(), script.steps.end(), [&](const DemoStep& step) { return step.id == *selected; });
    if (found == script.steps.end())
        return std::nullopt;
    return std::size_t(found - script.steps.begin());
}

std::optional<std::size_t> EffectChoices::shown(const DemoStep& step, const std::optional<QUuid>& active)
{
    if (step.effects.empty())
        return std::nullopt;
    if (active)
        for (std::size_t i = 0; i < step.effects.size(); ++i)
            if (step.effects[i].id == *active)
                return i;
    // An id that names no effect here, such as one from another scene, falls back to the first
    // effect just as a missing id does.
    return 0;
}

QString EffectChoices::stepEntry(std::size_t index, const DemoStep& step)
{
    return QString::number(index + 1) + QStringLiteral("  \u00B7  ") + step.title();
}

QString EffectChoices::effectEntry(std::size_t index, const StepEffect& effect)
{
    return QString::number(index + 1) + QStringLiteral("  \u00B7  ") + caption(effect.kind);
}

QString EffectChoices::raw(StepEffect::Kind kind)
{
    // The enum's value is used as a position, so the name table must list the kinds in enum order;
    // at() throws for a value beyond it.
    const std::string_view name = JsonEnumNames<StepEffect::Kind>::names.at(std::size_t(kind)).second;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString EffectChoices::caption(StepEffect::Kind kind)
{
    QString text = raw(kind);
    // Needs a non-empty name, as the first character is accessed without a check.
    text[0] = text[0].toUpper();
    return text;
}

QString EffectChoices::hint(const DemoStep& step)
{
    return step.effects.empty() ? QStringLiteral("Add to this scene") : QStringLiteral("Drag on the video to position");
}

bool EffectChoices::hasRoom(const DemoStep& step)
{
    return step.effects.size() < DemoStep::maxEffects;
}

QString EffectChoices::sourceName(PlannerSource source)
{
    return source == PlannerSource::builtIn ? QStringLiteral("Choose model") : PlannerNames::title(source);
}

bool EffectChoices::canSend(const QString& prompt, PlannerSource source)
{
    // A prompt of spaces alone counts as empty, and the built-in source can't send at all, which
    // matches the "Choose model" text it gets from sourceName().
    return !prompt.trimmed().isEmpty() && source != PlannerSource::builtIn;
}

} // namespace kestrava
