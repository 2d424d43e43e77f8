#pragma once

#include "model/AspectRatio.h"
#include "model/BrowserFrame.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace kestrava {

// The layout rules of the stage column: where the canvas goes and how its content area is rounded.
struct StageFit {
    // Space between the column's edges and the fitting area.
    static QMarginsF padding(bool focusMode);
    // The export frame size of a shape; only its ratio matters on screen.
    static QSizeF baseSize(AspectRatio aspect);
    // The recording's page size while one of its zoom regions is framed and it was made for another shape, so the
    // whole recorded page shows in its own shape; else the shape's frame size.
    static QSizeF baseSize(AspectRatio aspect, bool framing, bool aspectMismatch, std::optional<QSizeF> recordedPage);
    // The canvas in whole points, as large as fits `area`, centred in it.
    static QRectF canvas(QSizeF area, QSizeF base);
    // The canvas at `progress` (0 to 1) of a move from `from` to `to`: its size and its centre go along together,
    // and the size stays in whole points.
    static QRectF between(const QRectF& from, const QRectF& to, double progress);

    // Radius of the content area's bottom corners: the project's corner radius scaled to the canvas.
    static double cornerRadius(double projectRadius, QSizeF canvas);
    // Radius of its top corners: square below a browser bar, else the bottom corners' radius.
    static double topCornerRadius(BrowserFrame frame, double projectRadius, QSizeF canvas);
};

} // namespace kestrava
