/*
 * Builds a region's camera from a scale resolved by the camera track, passing focus and aperture
 * through.
 */
#include "panels/style/ZoomFrame.h"

#include "render/CameraTrack.h"

namespace kestrava {

CameraState ZoomFrame::camera(const ZoomRegion& region, double autoZoomScale, QSizeF aperture)
{
    return CameraState{CameraTrack::zoomScale(region.scale, autoZoomScale, aperture), region.focus, aperture};
}

} // namespace kestrava
