#pragma once

#include "editor/EditorAI.h"
#include "model/AIModel.h"
#include "model/PlannerSource.h"

#include <QString>

#include <vector>

namespace kestrava {

// How the provider settings list and choose models.
struct ModelChoice {
    // The loaded catalogue, or the source's presets while there is none.
    static std::vector<AIModel> listed(const std::vector<AIModel>& catalog, PlannerSource source);
    // A model is shown for a search when its name, or else its id, holds the text, regardless of case.
    static bool matches(const AIModel& model, const QString& search);
    // The "Model ID" field: the source's stored entry even when empty, else the first preset's id.
    static QString shownId(const ChosenModels& chosen, PlannerSource source);
    // The list is 30 points per listed model, at most 150.
    static int listHeight(int listed);
    static bool showsSearch(int listed) { return listed >= 7; }
};

} // namespace kestrava
