#pragma once

#include "base/Json.h"
#include "model/AIModel.h"

#include <QString>

#include <vector>

namespace kestrava {

// The back-end that answers AI requests.
enum class PlannerSource {
    // The on-device rule-based planner.
    builtIn,
    // The maker's hosted service.
    kestrava,
    openAI,
    // Anthropic.
    api,
    gemini,
    openRouter,
};

template <> struct JsonEnumNames<PlannerSource> {
    static constexpr std::array<std::pair<PlannerSource, std::string_view>, 6> names{{
        {PlannerSource::builtIn, "builtIn"},
        {PlannerSource::kestrava, "kestrava"},
        {PlannerSource::openAI, "openAI"},
        {PlannerSource::api, "api"},
        {PlannerSource::gemini, "gemini"},
        {PlannerSource::openRouter, "openRouter"},
    }};
};

// The keychain account of the source's key ("anthropic-api-key" for `api`).
QString plannerAccount(PlannerSource source);

// The models offered before any catalogue is loaded; the first is the default.
std::vector<AIModel> plannerPresets(PlannerSource source);

} // namespace kestrava
