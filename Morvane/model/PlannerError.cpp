/*
 * Turns each kind of planner failure into the sentence shown to the user, while keeping the kind
 * and its text for callers that compare or branch on them. The factories are the way to make one,
 * as the constructor is private.
 */
#include "model/PlannerError.h"

namespace kestrava {

namespace {

QString describe(PlannerError::Case kind, const QString& payload)
{
    // The last four kinds ignore `payload`, and their factories pass it empty.
    switch (kind) {
    case PlannerError::Case::api:
        return payload;
    case PlannerError::Case::invalidPlan:
        return QStringLiteral("Could not read the generated plan. ") + payload;
    case PlannerError::Case::emptyPrompt:
        return QStringLiteral("Describe the demo first.");
    case PlannerError::Case::nothingUnderstood:
        return QStringLiteral("Use click, type, hover, scroll, zoom or wait, or choose an AI planner.");
    case PlannerError::Case::missingKey:
        return QStringLiteral("Add your API key in planner settings.");
    case PlannerError::Case::signedOut:
        return QStringLiteral("Sign in to Kestrava to use a hosted model.");
    }
    return payload;
}

} // namespace

// The base class is initialised before the members, so `describe` reads `payload` before it is
// moved away.
PlannerError::PlannerError(Case kind, QString payload)
    : UserError(describe(kind, payload))
    , kind_(kind)
    , payload_(std::move(payload))
{
}

PlannerError PlannerError::api(const QString& message)
{
    return {Case::api, message};
}

PlannerError PlannerError::invalidPlan(const QString& detail)
{
    return {Case::invalidPlan, detail};
}

PlannerError PlannerError::emptyPrompt()
{
    return {Case::emptyPrompt, {}};
}

PlannerError PlannerError::nothingUnderstood()
{
    return {Case::nothingUnderstood, {}};
}

PlannerError PlannerError::missingKey()
{
    return {Case::missingKey, {}};
}

PlannerError PlannerError::signedOut()
{
    return {Case::signedOut, {}};
}

} // namespace kestrava
