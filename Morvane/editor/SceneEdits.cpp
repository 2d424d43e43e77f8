/*
 * Edits single scenes. The setters go through update, which changes a copy of the step, turns it
 * down if nothing differs or a number is not finite, records an undo state and then writes the
 * copy back. A structural edit also recuts the recording if it still fits the action, and
 * otherwise treats the script as changed.
 */
#include "editor/VudovaModel.h"

#include "editor/UndoGroup.h"

#include <algorithm>

namespace kestrava {

namespace {

// Whether a recording made for `before` still shows the scene after its action became `after`.
bool recordingFits(const StepAction& before, const StepAction& after)
{
    // Two zooms fit when they share a target, whatever else differs. Two waits fit at any length,
    // so going from 2 s to 5 s keeps the recording.
    const auto* zoomBefore = before.as<StepAction::Zoom>();
    const auto* zoomAfter = after.as<StepAction::Zoom>();
    if (zoomBefore && zoomAfter)
        return zoomBefore->target == zoomAfter->target;
    if (before.is<StepAction::Wait>() && after.is<StepAction::Wait>())
        return true;
    return before == after;
}

} // namespace

std::optional<std::size_t> VudovaModel::stepIndex(const QUuid& id) const
{
    const auto& steps = document_.script.steps;
    const auto step = std::find_if(steps.begin(), steps.end(), [&](const DemoStep& candidate) { return candidate.id == id; });
    if (step == steps.end())
        return std::nullopt;
    return std::size_t(step - steps.begin());
}

void VudovaModel::update(const QUuid& id, bool structural, const std::function<void(DemoStep&)>& mutation)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    const std::optional<std::size_t> index = stepIndex(id);
    if (!index)
        return;
    const DemoStep unedited = document_.script.steps[*index];
    DemoStep edited = unedited;
    mutation(edited);
    // The step's duration wins over the wait's own seconds: setting the duration to 3 makes both
    // 3, and a change to the seconds alone is undone here.
    if (auto* wait = edited.action.as<StepAction::Wait>())
        wait->seconds = edited.duration;
    if (edited == unedited || !numbers::finite(edited))
        return;

    // The first difference found names the field, with narration ahead of caption and caption
    // ahead of effects.
    QString field = QStringLiteral("step");
    bool clearing = false;
    if (edited.narration != unedited.narration) {
        field = QStringLiteral("voice");
        clearing = !edited.narration;
    } else if (edited.caption != unedited.caption) {
        field = QStringLiteral("caption");
        clearing = !edited.caption;
    } else if (edited.effects != unedited.effects) {
        field = QStringLiteral("effect");
    }
    const QString name = field == QLatin1String("effect") ? QStringLiteral("Edit Effect") : QStringLiteral("Edit Step");
    // Edits to the same field of the same step ask for the same group, as when a caption is typed
    // letter by letter. Clearing a text, or adding or removing an effect, gets no group.
    std::optional<QString> group;
    if (edited.effects.size() == unedited.effects.size() && !clearing)
        group = undoGroup(field, id);
    remember(name, group);

    // Copied before the edit, because recut needs the old timing to compare with the new.
    const DemoScript previous = document_.script;
    editScript([&](DemoScript& script) { script.steps[*index] = edited; });
    if (!structural)
        return;
    if (!recordingFits(unedited.action, edited.action)) {
        scriptChanged();
        selectStep(id);
    } else {
        recut(previous, id, {});
    }
}

void VudovaModel::editEffects(const QUuid& id, const std::function<void(std::vector<StepEffect>&)>& mutation)
{
    const Batch batch(*this);
    update(id, false, [&](DemoStep& step) { mutation(step.effects); });
    setBeforeEffects({});
    setEffectNotice(std::nullopt);
}

void VudovaModel::addEffect(const QUuid& id, const StepEffect& effect)
{
    editEffects(id, [&](std::vector<StepEffect>& effects) {
        // At the limit the list stays as it was, so update sees no change and records no undo
        // state.
        if (effects.size() < DemoStep::maxEffects)
            effects.push_back(effect);
    });
}

void VudovaModel::placeEffect(const StepEffect& effect, const QUuid& step, QPointF point)
{
    const Batch batch(*this);
    const std::optional<QPointF> at = numbers::bounded(point, 0.03, 0.97);
    if (scriptLocked() || !at)
        return;
    setActiveEffectID(effect.id);
    editEffects(step, [&](std::vector<StepEffect>& effects) {
        const auto placed = std::find_if(
            effects.begin(), effects.end(), [&](const StepEffect& candidate) { return candidate.id == effect.id; });
        // An effect that is no longer on the step is not added back.
        if (placed == effects.end())
            return;
        placed->x = at->x();
        placed->y = at->y();
    });
}

void VudovaModel::setNarration(const QUuid& id, const QString& text)
{
    const Batch batch(*this);
    const std::optional<std::size_t> index = stepIndex(id);
    // Read before update, which may take the narration away.
    const bool hadNarration = index && document_.script.steps[*index].narration;
    // Text of spaces alone removes the narration; other text is stored untrimmed.
    const bool blank = text.trimmed().isEmpty();
    update(id, false, [&](DemoStep& step) { step.narration = blank ? std::nullopt : std::optional(text); });
    // The clip goes with the narration, inside the undo step just recorded.
    if (blank && hadNarration && !scriptLocked())
        removeClip(id);
}

} // namespace kestrava
