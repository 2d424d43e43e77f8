#pragma once

#include "ai/PlannerConfig.h"
#include "model/DirectedCut.h"
#include "model/VudovaHTTP.h"
#include "support/AwaitResult.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <string>

namespace kestrava::test {

// The sentence of what `task` throws, or "" when it succeeds.
template <typename T> std::string failureOf(QCoro::Task<T> task)
{
    try {
        awaitResult(std::move(task));
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

inline PlannerConfig configOf(PlannerSource source, const char* key, const char* model = "fake-model")
{
    return {source, QString::fromUtf8(model), QString::fromUtf8(key)};
}

// A shot list for two scenes of one still page, the second the hero; strong enough for a repeated
// view to get closer.
inline std::string twoSceneShots()
{
    DirectedCut::Response response;
    for (int index : {1, 2}) {
        ShotPlan shot;
        shot.index = index;
        shot.camera = ShotPlan::Camera::dolly;
        shot.strength = 0.6;
        shot.observation = QStringLiteral("The dashboard");
        response.shots.push_back(shot);
    }
    response.hero = 2;
    return response.toJson().dump();
}

} // namespace kestrava::test
