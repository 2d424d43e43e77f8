#pragma once

#include "base/Json.h"

#include <QPointF>
#include <QUuid>

#include <optional>

namespace kestrava {

// A span of the timeline in which the camera zooms onto a point.
struct ZoomRegion {
    QUuid id = QUuid::createUuid();
    // The step (scene) the region belongs to.
    QUuid stepID;
    // Timeline seconds.
    double start = 0;
    double end = 0;
    // Absent: the project's automatic zoom scale.
    std::optional<double> scale;
    // Normalized frame coordinates; (0.5, 0.5) is the centre.
    QPointF focus{0.5, 0.5};
    // True once the focus was placed by hand; absent for generated regions.
    std::optional<bool> manualFocus;

    static ZoomRegion fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const ZoomRegion&) const = default;
};

} // namespace kestrava
