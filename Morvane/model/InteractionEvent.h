#pragma once

#include "base/Json.h"

#include <QPointF>
#include <QRectF>

#include <optional>

namespace kestrava {

// One pointer sample of a take, in the take's coordinates (origin top left, y downwards).
struct InteractionEvent {
    // Seconds on the take's clock.
    double timestamp = 0;
    QPointF cursorPoint;
    bool clicked = false;
    // Frame of the element acted on; absent in walkthrough takes.
    std::optional<QRectF> targetRect;

    static InteractionEvent fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const InteractionEvent&) const = default;
};

} // namespace kestrava
