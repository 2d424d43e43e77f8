/*
 * Computes the scale and shift that put the camera's window of the page over the whole stage area,
 * and the sizes the page is laid out at.
 */
#include "panels/stage/PageFit.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

PageFit PageFit::make(QSizeF area, QSizeF page, const CameraState& camera)
{
    const QRectF v = camera.window();
    PageFit fit;
    fit.scale = {area.width() / page.width() / v.width(), area.height() / page.height() / v.height()};
    // With area and page both 1440 wide and a window from 0.25 of width 0.5, scale is 2 and shift
    // -720: page x 360 lands on 0 and 1080 on 1440.
    fit.shift = {-v.x() * area.width() / v.width(), -v.y() * area.height() / v.height()};
    const double magnification = std::max(fit.scale.width(), fit.scale.height());
    // A magnification of 1.2 gives 1.5.
    fit.pixelScale = std::clamp(std::ceil(magnification * 2) / 2, 1.0, maximumPixelScale);
    return fit;
}

QRectF PageFit::bounds(QSizeF area, const CameraState& camera)
{
    const QRectF v = camera.window();
    return {area.width() * v.x(), area.height() * v.y(), area.width() * v.width(), area.height() * v.height()};
}

double PageFit::pageWidth(AspectRatio aspect)
{
    switch (aspect) {
    case AspectRatio::portrait:
        return 450;
    case AspectRatio::square:
        return 1080;
    case AspectRatio::landscape:
        break;
    }
    return 1440;
}

QSizeF PageFit::pageSize(double width, QSizeF area)
{
    return {width, std::round(width * area.height() / area.width())};
}

} // namespace kestrava
