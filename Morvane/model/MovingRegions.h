#pragma once

#include "model/DemoScript.h"
#include "model/ZoomRegion.h"

#include <QUuid>

#include <map>
#include <vector>

namespace kestrava {

// The zoom regions of `from` moved onto the reordered `script`: each new step takes its source step's regions,
// scaled to its new duration (`duplicates`: new id -> copied old id; copies get new region ids). Regions of
// steps that no new step comes from are dropped.
std::vector<ZoomRegion> movingRegions(const DemoScript& script, const std::vector<ZoomRegion>& regions,
    const DemoScript& from, const std::map<QUuid, QUuid>& duplicates);

} // namespace kestrava
