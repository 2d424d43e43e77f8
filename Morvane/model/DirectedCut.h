#pragma once

#include "base/Json.h"
#include "model/DemoStep.h"
#include "model/ShotPlan.h"

#include <QUuid>

#include <map>
#include <set>
#include <vector>

namespace kestrava {

// The director's shots of a video, keyed by step id.
struct DirectedCut {
    static constexpr std::size_t maxShots = 60;

    std::map<QUuid, ShotPlan> shots;
    // Step id of the hero scene.
    QUuid hero;
    // The directed shots are in force.
    bool enabled = true;

    // The director's raw answer: one shot per scene in scene order.
    struct Response {
        std::vector<ShotPlan> shots;
        // 1-based number of the hero scene.
        int hero = 1;

        // The cut for `steps`, or PlannerError::invalidPlan. `pinned` keeps every camera on
        // the template's move; `repeated` holds the 1-based numbers of scenes that repeat an
        // earlier view.
        DirectedCut resolve(const std::vector<DemoStep>& steps, bool pinned, const std::set<int>& repeated) const;

        static Response fromJson(const JsonReader& in);
        Json toJson() const;

        bool operator==(const Response&) const = default;
    };

    bool valid() const;

    static DirectedCut fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const DirectedCut&) const = default;
};

} // namespace kestrava
