#pragma once

#include "model/PlannerSource.h"

#include <QString>

#include <optional>

namespace kestrava {

// What every AI planning call receives.
struct PlannerConfig {
    PlannerSource source = PlannerSource::builtIn;
    // The chosen model id.
    QString model;
    // The provider API key; for the hosted source the session token. None for the on-device
    // planner or when nothing is stored.
    std::optional<QString> key;

    bool operator==(const PlannerConfig&) const = default;
};

} // namespace kestrava
