/*
 * Gives each planner source the account name for its key and a starting list of models.
 */
#include "model/PlannerSource.h"

#include "model/EnumCases.h"

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

// The id doubles as the display name.
std::vector<AIModel> named(std::initializer_list<QString> ids)
{
    std::vector<AIModel> models;
    for (const auto& id : ids)
        models.push_back({id, id});
    return models;
}

} // namespace

QString plannerAccount(PlannerSource source)
{
    // The general rule would give "api-api-key" here. Account names are built from stored names,
    // so renaming a source would make a key saved earlier unfindable.
    if (source == PlannerSource::api)
        return u"anthropic-api-key"_s;
    return storedName(source) + u"-api-key"_s;
}

std::vector<AIModel> plannerPresets(PlannerSource source)
{
    switch (source) {
    case PlannerSource::builtIn:
        // Empty, so callers that take the first preset as the default must allow for there being
        // none.
        return {};
    case PlannerSource::kestrava:
        // These ids carry a vendor prefix, as do those for `openRouter`; the direct sources use
        // bare ids.
        return {{u"anthropic/claude-haiku-5.5"_s, u"Claude Haiku 5.5"_s},
            {u"google/gemini-3.8-flash"_s, u"Gemini 3.8 Flash"_s}, {u"openai/gpt-5.4-mini"_s, u"GPT-5.4 mini"_s}};
    case PlannerSource::openAI:
        return named({u"gpt-5.4-mini"_s, u"gpt-5.4-nano"_s, u"gpt-5.4"_s});
    case PlannerSource::api:
        return named({u"claude-haiku-5-5"_s, u"claude-sonnet-5-5"_s, u"claude-sonnet-4-6"_s});
    case PlannerSource::gemini:
        return named({u"gemini-3.8-flash"_s, u"gemini-3.5-flash-lite"_s, u"gemini-2.5-flash"_s});
    case PlannerSource::openRouter:
        return named({u"anthropic/claude-haiku-5.5"_s, u"google/gemini-3.8-flash"_s, u"openai/gpt-5.4-mini"_s,
            u"anthropic/claude-sonnet-5.5"_s});
    }
    return {};
}

} // namespace kestrava
