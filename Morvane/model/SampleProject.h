#pragma once

#include "model/DemoScript.h"
#include "model/ZoomRegion.h"

#include <QPointF>
#include <QUuid>

#include <map>
#include <vector>

namespace kestrava {

// The ready-made project that plays on the built-in sample page.
struct SampleProject {
    SampleProject() = delete;

    // The six-step, 15-second sample; every call gives fresh ids.
    static DemoScript script();

    // Zoom regions for the click, type and zoom steps of `script`, focused on each step's entry of `focus`
    // (fractions of the frame) or on the frame centre.
    static std::vector<ZoomRegion> zoomRegions(const DemoScript& script, const std::map<QUuid, QPointF>& focus);
};

} // namespace kestrava
