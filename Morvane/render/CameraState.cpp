/*
 * Turns a scale, focus and aperture into the visible window in page fractions, and that window
 * into canvas coordinates.
 */
#include "render/CameraState.h"

#include <algorithm>

namespace kestrava {

QSizeF CameraState::visibleSize() const
{
    const double zoom = std::max(scale, 1.0);
    return {aperture.width() / zoom, aperture.height() / zoom};
}

QPointF CameraState::center() const
{
    const QSizeF v = visibleSize();
    const double hx = v.width() / 2;
    const double hy = v.height() / 2;
    // At scale 2 with a full aperture half the page shows, so the centre stays within 0.25 to 0.75
    // and the window never passes the page's edge.
    return {std::min(std::max(focus.x(), hx), 1 - hx), std::min(std::max(focus.y(), hy), 1 - hy)};
}

QRectF CameraState::window() const
{
    const QSizeF v = visibleSize();
    const QPointF c = center();
    return {c.x() - v.width() / 2, c.y() - v.height() / 2, v.width(), v.height()};
}

QPointF CameraState::map(QPointF point, const QRectF& rect) const
{
    const QRectF w = window();
    return {rect.x() + (point.x() - w.x()) * rect.width() / w.width(),
        rect.y() + (point.y() - w.y()) * rect.height() / w.height()};
}

QRectF CameraState::imageRect(const QRectF& rect) const
{
    const QRectF w = window();
    // A window 0.5 wide makes the image twice as wide as rect.
    return {map({0, 0}, rect), QSizeF(rect.width() / w.width(), rect.height() / w.height())};
}

} // namespace kestrava
