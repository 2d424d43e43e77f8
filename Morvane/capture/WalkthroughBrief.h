#pragma once

#include "capture/WalkthroughCue.h"
#include "model/DemoScript.h"
#include "model/PageOverview.h"
#include "model/VideoDirection.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kestrava {

// What the AI script writer gets from a reviewed walkthrough: the product, the user's note and
// the scenes with their labels and spoken words; and how its answer maps back onto the take.
struct WalkthroughBrief {
    QString product;
    QString description;
    std::vector<WalkthroughCue> cues; // in step order

    // Whether there is enough to write from: a product, and a note or a scene with words.
    bool canWrite() const;
    // The page overview the script writer reads.
    PageOverview overview() const;
    // `base` with every reviewed scene captioned and narrated from `direction`. Throws
    // PlannerError (invalidPlan) when the project no longer matches the scenes or the answer
    // does not give every scene exactly one usable line; `base` is never changed.
    DemoScript script(const DemoScript& base, const VideoDirection& direction) const;
    // The step the answer names as its proof scene, if any.
    std::optional<QUuid> proofStep(const VideoDirection& direction) const;

    friend bool operator==(const WalkthroughBrief&, const WalkthroughBrief&) = default;
};

} // namespace kestrava
