#include "panels/timeline/TimelineGeometry.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

double TimelineGeometry::heldZoom(double zoom)
{
    if (std::isnan(zoom))
        return minimumZoom;
    return std::clamp(zoom, minimumZoom, maximumZoom);
}

double TimelineGeometry::steppedZoom(double zoom, bool in)
{
    const double held = heldZoom(zoom);
    return in ? std::min(held + zoomStep, maximumZoom) : std::max(held - zoomStep, minimumZoom);
}

int TimelineGeometry::points(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, -1e6, 1e6)));
}

TrackBand TimelineGeometry::band(TrackRow row)
{
    switch (row) {
    case TrackRow::ruler:
        return {0, 28};
    case TrackRow::scenes:
        return {28, 54};
    case TrackRow::zoom:
        return {86, 28};
    case TrackRow::captions:
        return {118, 26};
    case TrackRow::voice:
        return {148, 42};
    case TrackRow::music:
        return {194, 26};
    }
    return {};
}

double TimelineGeometry::trackHeight(bool music)
{
    return music ? 230 : 200;
}

TimelineGeometry::TimelineGeometry(double visibleWidth, double duration, double zoom)
    : duration(duration)
    , scale(std::max(visibleWidth - 2 * inset, 100.0) / duration * heldZoom(zoom))
{
}

double TimelineGeometry::centredOffset(double playhead, double width) const
{
    const double maxOffset = std::max(contentWidth() - width, 0.0);
    const double target = std::max(scale * playhead + inset - 0.5 * width, 0.0);
    return std::min(maxOffset, target);
}

} // namespace kestrava
