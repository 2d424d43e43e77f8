#include "render/StrokeStrips.h"

#include "render/Painting.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrava::paint {

namespace {

void stroke(QPainter& painter, const QRectF& rect, double radius, const QPen& pen)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(roundedRect(rect, radius), pen);
    painter.restore();
}

// Where a stroke of half-width `reach` (rounded up, with room for the antialiasing) along roundedRect(rect,
// corner) can leave pixels: its four corners and the bands along its straight sides between them.
std::vector<QRect> outlineAreas(const QRectF& rect, double corner, int reach)
{
    const auto span = [](int x0, int y0, int x1, int y1) { return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)); };
    const int left = int(std::floor(rect.left())) - reach;
    const int right = int(std::ceil(rect.right())) + reach;
    const int top = int(std::floor(rect.top())) - reach;
    const int bottom = int(std::ceil(rect.bottom())) + reach;
    const int topEnd = int(std::ceil(rect.top() + corner)) + reach;
    const int bottomStart = int(std::floor(rect.bottom() - corner)) - reach;
    const int leftEnd = int(std::ceil(rect.left() + corner)) + reach;
    const int rightStart = int(std::floor(rect.right() - corner)) - reach;
    if (topEnd >= bottomStart || leftEnd >= rightStart)
        return {span(left, top, right, bottom)};
    return {span(left, top, leftEnd, topEnd), span(rightStart, top, right, topEnd),
        span(left, bottomStart, leftEnd, bottom), span(rightStart, bottomStart, right, bottom),
        span(leftEnd, top, rightStart, int(std::ceil(rect.top())) + reach),
        span(leftEnd, int(std::floor(rect.bottom())) - reach, rightStart, bottom),
        span(left, topEnd, int(std::ceil(rect.left())) + reach, bottomStart),
        span(int(std::floor(rect.right())) - reach, topEnd, right, bottomStart)};
}

} // namespace

StrokeStrips::StrokeStrips(const QRectF& rect, double radius, const QPen& pen, QSize canvas)
    : rect_(rect)
    , radius_(radius)
    , pen_(pen)
    , canvas_(canvas)
    , strips_(std::make_shared<Strips>())
{
}

void StrokeStrips::make(Strips& strips) const
{
    const int reach = int(std::ceil(pen_.widthF() / 2)) + 2;
    const double corner = std::clamp(radius_, 0.0, std::min(rect_.width(), rect_.height()) / 2);
    const std::vector<QRect> areas = outlineAreas(rect_, corner, reach);

    // Stroked where the canvas has it, so that every pixel is the one a direct stroke makes.
    QImage whole(canvas_, QImage::Format_ARGB32_Premultiplied);
    if (whole.isNull())
        return;
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        stroke(painter, rect_, radius_, pen_);
    }
    for (const QRect& area : areas) {
        const QRect visible = area.intersected(whole.rect());
        if (!visible.isEmpty())
            strips.pieces.push_back({visible.topLeft(), whole.copy(visible)});
    }
}

void StrokeStrips::draw(QPainter& painter) const
{
    const QPaintDevice* device = painter.device();
    // Pens of a pixel or less are drawn pixel by pixel, where blending onto the frame and onto a clear
    // strip round apart: those outlines are always stroked afresh.
    const bool fits = strips_ && pen_.widthF() > 1 && device && device->width() <= canvas_.width()
        && device->height() <= canvas_.height() && painter.deviceTransform().isIdentity() && !painter.hasClipping()
        && painter.opacity() == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (fits) {
        std::call_once(strips_->made, [&] { make(*strips_); });
        if (!strips_->pieces.empty()) {
            for (const Strip& strip : strips_->pieces)
                painter.drawImage(strip.at, strip.picture);
            return;
        }
    }
    stroke(painter, rect_, radius_, pen_);
}

} // namespace kestrava::paint
