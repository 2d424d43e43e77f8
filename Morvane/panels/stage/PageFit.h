#pragma once

#include "model/AspectRatio.h"
#include "render/CameraState.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace kestrava {

// How the live page fills the stage's content area under the camera. The page keeps its size in CSS pixels; one
// scale and then one translation show the camera's window of it over the whole area, which the pointer goes
// through as well, so a click lands on the page element under it.
struct PageFit {
    // Device pixels per CSS pixel that the page renders at, at most.
    static constexpr double maximumPixelScale = 4;

    QSizeF scale{1, 1};
    QPointF shift;
    // The page's largest magnification on the stage, rounded up to a half and kept in [1, maximumPixelScale],
    // so that a magnified page renders sharp without rendering anew at every step of a zoom.
    double pixelScale = 1;

    // `area` and `page` non-empty.
    static PageFit make(QSizeF area, QSizeF page, const CameraState& camera);
    // The part of the area, in its own points, that the camera's window takes: what shows magnified to the whole.
    static QRectF bounds(QSizeF area, const CameraState& camera);

    // CSS pixels the page is laid out at across, whatever the stage's size.
    static double pageWidth(AspectRatio aspect);
    // The page's size for a non-empty area: `width` across and the area's proportions, in whole CSS pixels.
    static QSizeF pageSize(double width, QSizeF area);
};

} // namespace kestrava
