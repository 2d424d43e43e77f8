#pragma once

#include <QString>

namespace kestrava {

// Progress of one step of a run.
struct StepStatus {
    enum class Kind { queued, running, done, failed };

    Kind kind = Kind::queued;
    // The sentence of a failed step.
    QString message;

    static StepStatus queued() { return {Kind::queued, {}}; }
    static StepStatus running() { return {Kind::running, {}}; }
    static StepStatus done() { return {Kind::done, {}}; }
    static StepStatus failed(QString message) { return {Kind::failed, std::move(message)}; }

    bool operator==(const StepStatus&) const = default;
};

} // namespace kestrava
