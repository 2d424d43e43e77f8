#include "panels/style/ZoomFrame.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

double ZoomFrame::scale(const std::optional<double>& scale, double autoZoomScale, QSizeF aperture)
{
    if (scale)
        return *scale;
    const double side = std::max(0.0, std::min(aperture.width(), aperture.height()));
    return (autoZoomScale - 1) * std::sqrt(side) + 1;
}

CameraState ZoomFrame::camera(const ZoomRegion& region, double autoZoomScale, QSizeF aperture)
{
    return CameraState{scale(region.scale, autoZoomScale, aperture), region.focus, aperture};
}

} // namespace kestrava
