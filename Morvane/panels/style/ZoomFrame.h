#pragma once

#include "model/ZoomRegion.h"
#include "render/CameraState.h"

#include <QSizeF>

namespace kestrava {

// How a zoom region frames the page: its own scale, or the automatic one fitted to the part of the page the output
// shows (`aperture`, page fractions).
struct ZoomFrame {
    // The camera that shows the region; its window is the framed part of the page.
    static CameraState camera(const ZoomRegion& region, double autoZoomScale, QSizeF aperture);
};

} // namespace kestrava
