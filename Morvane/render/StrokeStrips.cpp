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
    // Everything the stroke touches lies within `reach` of the rectangle's sides, or in a corner's rows.
    const int reach = int(std::ceil(pen_.widthF() / 2)) + 2;
    const double corner = std::clamp(radius_, 0.0, std::min(rect_.width(), rect_.height()) / 2);
    const int left = int(std::floor(rect_.left())) - reach;
    const int right = int(std::ceil(rect_.right())) + reach;
    const int top = int(std::floor(rect_.top())) - reach;
    const int bottom = int(std::ceil(rect_.bottom())) + reach;
    const int topEnd = int(std::ceil(rect_.top() + corner)) + reach;
    const int bottomStart = int(std::floor(rect_.bottom() - corner)) - reach;
    std::vector<QRect> areas;
    if (topEnd >= bottomStart) {
        areas.push_back(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    } else {
        const int leftEnd = std::min(int(std::ceil(rect_.left())) + reach, right);
        const int rightStart = std::max(int(std::floor(rect_.right())) - reach, leftEnd);
        areas.push_back(QRect(QPoint(left, top), QPoint(right - 1, topEnd - 1)));
        areas.push_back(QRect(QPoint(left, bottomStart), QPoint(right - 1, bottom - 1)));
        areas.push_back(QRect(QPoint(left, topEnd), QPoint(leftEnd - 1, bottomStart - 1)));
        areas.push_back(QRect(QPoint(rightStart, topEnd), QPoint(right - 1, bottomStart - 1)));
    }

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
    const bool fits = strips_ && pen_.widthF() > 1 && device && device->width() <= canvas_.width() && device->height() <= canvas_.height()
        && painter.deviceTransform().isIdentity() && !painter.hasClipping() && painter.opacity() == 1.0
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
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
