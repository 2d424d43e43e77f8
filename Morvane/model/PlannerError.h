#pragma once

#include "model/UserError.h"

#include <QString>

namespace kestrava {

// The planner's failures, one sentence each.
class PlannerError : public UserError {
public:
    enum class Case { api, invalidPlan, emptyPrompt, nothingUnderstood, missingKey, signedOut };

    // Shows `message` unchanged.
    static PlannerError api(const QString& message);
    // "Could not read the generated plan. " followed by `detail`.
    static PlannerError invalidPlan(const QString& detail);
    static PlannerError emptyPrompt();
    static PlannerError nothingUnderstood();
    static PlannerError missingKey();
    static PlannerError signedOut();

    Case kind() const { return kind_; }
    // The message of `api` or the detail of `invalidPlan`; empty otherwise.
    const QString& payload() const { return payload_; }

    bool operator==(const PlannerError& other) const { return kind_ == other.kind_ && payload_ == other.payload_; }

private:
    PlannerError(Case kind, QString payload);

    Case kind_;
    QString payload_;
};

} // namespace kestrava
