/*
 * Computes where the stage canvas goes inside a given area, the in-between rectangles of a move,
 * and corner radii scaled to the result. Nothing is stored between calls: the result of baseSize()
 * feeds canvas(), whose rectangles between() then blends.
 */
#include "panels/stage/StageFit.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

QMarginsF StageFit::padding(bool focusMode)
{
    return focusMode ? QMarginsF(14, 10, 14, 10) : QMarginsF(14, 0, 14, 16);
}

QSizeF StageFit::baseSize(AspectRatio aspect)
{
    switch (aspect) {
    case AspectRatio::portrait:
        return {1080, 1920};
    case AspectRatio::square:
        return {1080, 1080};
    case AspectRatio::landscape:
        break;
    }
    return {1920, 1080};
}

QSizeF StageFit::baseSize(AspectRatio aspect, bool framing, bool aspectMismatch, std::optional<QSizeF> recordedPage)
{
    // An empty page size falls back to the shape's own size, because canvas() would answer it with
    // an empty rectangle.
    if (framing && aspectMismatch && recordedPage && !recordedPage->isEmpty())
        return *recordedPage;
    return baseSize(aspect);
}

QRectF StageFit::canvas(QSizeF area, QSizeF base)
{
    if (area.isEmpty() || base.isEmpty())
        return {};
    // The tighter side sets the scale: 1920 x 1080 in an area of 1000 x 500 gives min(0.521,
    // 0.463), so 889 x 500 placed at (56, 0).
    const double s = std::min(area.width() / base.width(), area.height() / base.height());
    const QSizeF size(std::round(base.width() * s), std::round(base.height() * s));
    return {std::round((area.width() - size.width()) / 2), std::round((area.height() - size.height()) / 2),
        size.width(), size.height()};
}

QRectF StageFit::between(const QRectF& from, const QRectF& to, double progress)
{
    const auto along = [progress](double a, double b) { return a + (b - a) * progress; };
    const QSizeF size(std::round(along(from.width(), to.width())), std::round(along(from.height(), to.height())));
    // The centre stays unrounded, so the position may fall between whole points although the size
    // does not.
    const QPointF centre(along(from.center().x(), to.center().x()), along(from.center().y(), to.center().y()));
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

double StageFit::cornerRadius(double projectRadius, QSizeF canvas)
{
    // The project radius is meant for a shorter side of 720: 12 stays 12 there and becomes about
    // 8.3 at 500.
    return projectRadius * std::min(canvas.width(), canvas.height()) / 720;
}

double StageFit::topCornerRadius(BrowserFrame frame, double projectRadius, QSizeF canvas)
{
    const double bar = 32 * std::min(canvas.width(), canvas.height()) / 720;
    return frame != BrowserFrame::none && bar > 0 ? 0 : cornerRadius(projectRadius, canvas);
}

} // namespace kestrava
