/*
 * Maps planner sources to the names shown to users and to the name used in storage.
 */
#include "model/PlannerNames.h"

#include "model/EnumCases.h"

namespace kestrava {

// Display text only: `api` reads "Claude" here, so use `stored` for keys.
QString PlannerNames::title(PlannerSource source)
{
    switch (source) {
    case PlannerSource::builtIn:
        return QStringLiteral("Built-in");
    case PlannerSource::kestrava:
        return QStringLiteral("Kestrava");
    case PlannerSource::openAI:
        return QStringLiteral("OpenAI");
    case PlannerSource::api:
        return QStringLiteral("Claude");
    case PlannerSource::gemini:
        return QStringLiteral("Gemini");
    case PlannerSource::openRouter:
        return QStringLiteral("OpenRouter");
    }
    return {};
}

QString PlannerNames::visualName(PlannerSource source)
{
    // The one source whose long name differs, because it also names the service behind it.
    if (source == PlannerSource::kestrava)
        return QStringLiteral("Kestrava via OpenRouter");
    return title(source);
}

QString PlannerNames::stored(PlannerSource source)
{
    return storedName(source);
}

} // namespace kestrava
