#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace kestrava {

// Where the camera looks at one instant: page fractions, (0, 0) top left and (1, 1) bottom right.
struct CameraState {
    double scale = 1;
    // Not clamped; `center` keeps the visible window inside the frame.
    QPointF focus{0.5, 0.5};
    QSizeF aperture{1, 1};

    // Visible part of the frame in page fractions (a scale below 1 shows what 1 shows).
    QSizeF visibleSize() const;
    QPointF center() const;
    QRectF window() const;

    // The canvas point at which page fraction `point` is drawn when the window fills `rect`.
    QPointF map(QPointF point, const QRectF& rect) const;
    // Where the whole recorded frame goes so that the camera's window fills `rect`.
    QRectF imageRect(const QRectF& rect) const;

    bool operator==(const CameraState&) const = default;
};

} // namespace kestrava
