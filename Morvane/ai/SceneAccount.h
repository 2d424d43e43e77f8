#pragma once

#include "base/Json.h"
#include "model/AIModel.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace kestrava {

// The signed-in account of the hosted service, as "me" answers it.
struct SceneAccount {
    QString account;
    // Hosted AI usage counted in the current period.
    int used = 0;
    // The allowance for the period, in the same unit.
    int limit = 0;
    // The models the hosted source offers to this account.
    std::vector<AIModel> models;

    int remaining() const { return std::max(0, limit - used); }

    static SceneAccount fromJson(const JsonReader& in);
    bool operator==(const SceneAccount&) const = default;
};

} // namespace kestrava
