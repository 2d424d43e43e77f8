#pragma once

#include "capture/WalkthroughCue.h"
#include "model/AspectRatio.h"
#include "model/CaptureSource.h"
#include "model/DemoScript.h"
#include "model/Recording.h"
#include "model/ZoomRegion.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace kestrava {

// The first project made from a walkthrough take: one waiting step per scene,
// cut at the user's clicks (or where the pointer travelled far, or into equal
// parts), zoom regions at the clicks and, when quiet scenes were shortened, the
// take recut to the shorter timing.
struct WalkthroughEdit {
    static constexpr int maxScenes = 8;

    DemoScript script;
    Recording recording;
    std::vector<ZoomRegion> regions;
    std::vector<WalkthroughCue> cues; // one per step, in step order
    double sourceDuration = 0; // the take's length as recorded, seconds

    // Cuts `take` into scenes; nothing when its length is outside 0.5 … 3600 s,
    // its viewport is empty or it was already cut. `labels` maps a take time to
    // the label read there.
    static std::optional<WalkthroughEdit> make(const Recording& take, const CaptureSource& source, AspectRatio aspect,
        bool tighten, const std::map<double, QString>& labels);
};

} // namespace kestrava
