/*
 * Builds the logo mark from corner points given as fractions of a centred square and fills it in
 * one colour, so it scales to any box. The widget's paint event hands its own rectangle and
 * foreground colour to the static paint(), which can also draw the mark with another painter.
 */
#include "shell/kit/VudovaMark.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace kestrava {

VudovaMark::VudovaMark(QWidget* parent)
    : QWidget(parent)
{
    // Mouse input goes to whatever lies beneath the mark.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VudovaMark::paint(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const double side = std::min(box.width(), box.height());
    // A 40 by 20 box at the origin gives a square of side 20 starting at x = 10.
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const auto at = [&square](double x, double y) {
        return QPointF(square.left() + x * square.width(), square.top() + y * square.height());
    };
    QPainterPath mark;
    mark.setFillRule(Qt::WindingFill);
    mark.addPolygon(QPolygonF{at(0.16, 0.12), at(0.48, 0.12), at(0.84, 0.36), at(0.52, 0.36)});
    mark.closeSubpath();
    mark.addPolygon(QPolygonF{at(0.84, 0.36), at(0.84, 0.59), at(0.21, 0.96), at(0.21, 0.67), at(0.70, 0.39)});
    mark.closeSubpath();
    // The antialiasing hint must not stay on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(mark, colour);
    painter.restore();
}

void VudovaMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), palette().color(foregroundRole()));
}

} // namespace kestrava
