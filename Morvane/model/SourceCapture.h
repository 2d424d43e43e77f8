#pragma once

#include "base/Json.h"
#include "model/InteractionEvent.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace kestrava {

// The stored pointer log of a ready-made take.
struct SourceCapture {
    // In time order.
    std::vector<InteractionEvent> events;
    // One entry per step in step order; none: the step has no focus of its own.
    std::vector<std::optional<QPointF>> focus;

    static SourceCapture fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const SourceCapture&) const = default;
};

} // namespace kestrava
