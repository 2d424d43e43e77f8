#pragma once

#include "model/InteractionEvent.h"

#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

namespace kestrava {

// The recorded pointer drawn as a smoothed, slightly curved path with press scale and click ripples.
// Samples are in page points and ascending time; every window is found by binary search.
class CursorTrack {
public:
    struct Ripple {
        QPointF point;
        double progress = 0;
        bool operator==(const Ripple&) const = default;
    };

    CursorTrack() = default;
    explicit CursorTrack(std::vector<InteractionEvent> events);

    const std::vector<InteractionEvent>& events() const;
    bool empty() const { return events().empty(); }

    // Pointer position with smoothing 0 (raw) to 1; none without samples.
    std::optional<QPointF> position(double time, double smooth) const;
    // Ripples of the clicks of the last 0.6 s, in sample order.
    std::vector<Ripple> ripples(double time) const;
    // Pointer size factor: 0.86 at a click, back to 1 within 0.12 s on both sides.
    double pressScale(double time) const;
    // The clicked sample closest in time within `within` seconds; ties keep the earlier one.
    std::optional<InteractionEvent> nearestClick(double time, double within) const;

    // The curved interpolation between the two samples around `time`.
    std::optional<QPointF> interpolated(double time, double smooth) const;

    bool operator==(const CursorTrack& other) const { return events() == other.events(); }

private:
    // Index of the first sample later than `time`.
    size_t insertion(double time) const;

    std::shared_ptr<const std::vector<InteractionEvent>> events_;
};

} // namespace kestrava
