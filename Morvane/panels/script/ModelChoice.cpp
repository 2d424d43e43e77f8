/*
 * Holds the stateless rules for which models are listed, which id is shown and how tall the list
 * is, with presets where nothing was loaded or chosen.
 */
#include "panels/script/ModelChoice.h"

#include "model/PlannerNames.h"

#include <algorithm>

namespace kestrava {

std::vector<AIModel> ModelChoice::listed(const std::vector<AIModel>& catalog, PlannerSource source)
{
    return catalog.empty() ? plannerPresets(source) : catalog;
}

bool ModelChoice::matches(const AIModel& model, const QString& search)
{
    return search.isEmpty() || model.name.contains(search, Qt::CaseInsensitive)
        || model.id.contains(search, Qt::CaseInsensitive);
}

QString ModelChoice::shownId(const ChosenModels& chosen, PlannerSource source)
{
    const auto entry = chosen.find(PlannerNames::stored(source));
    // A stored entry wins even when empty, so a cleared field does not jump back to the first
    // preset.
    if (entry != chosen.end())
        return entry->second;
    const std::vector<AIModel> presets = plannerPresets(source);
    return presets.empty() ? QString() : presets.front().id;
}

int ModelChoice::listHeight(int listed)
{
    // Three models give 90, eight give 150.
    return std::clamp(listed, 0, 5) * 30;
}

} // namespace kestrava
