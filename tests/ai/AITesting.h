#pragma once

#include "ai/PlannerConfig.h"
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

// Closes the session's kept connections so that a fake server can stop at once.
struct ClosesConnections {
    ~ClosesConnections() { VudovaHTTP::session().clearConnectionCache(); }
};

} // namespace kestrava::test
