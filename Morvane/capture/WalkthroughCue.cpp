#include "capture/WalkthroughCue.h"

namespace kestrava {

bool operator==(const WalkthroughCue& a, const WalkthroughCue& b)
{
    // Points compare exactly, not with QPointF's fuzzy equality.
    const bool samePoint = a.point.has_value() == b.point.has_value()
        && (!a.point || (a.point->x() == b.point->x() && a.point->y() == b.point->y()));
    return a.id == b.id && a.sourceTime == b.sourceTime && samePoint && a.label == b.label && a.spoken == b.spoken
        && a.readFromImage == b.readFromImage;
}

} // namespace kestrava
