/*
 * Paints a filled circle as wide as its fixed square; a dot given a QColor keeps that colour,
 * while one given a ThemeColour asks for it at each paint.
 */
#include "panels/walkthrough/Dot.h"

#include <QPainter>

namespace kestrava {

Dot::Dot(int side, QColor colour, QWidget* parent)
    : QWidget(parent)
    , fixed_(colour)
{
    setFixedSize(side, side);
}

Dot::Dot(int side, ThemeColour colour, QWidget* parent)
    : QWidget(parent)
    , themed_(colour)
{
    setFixedSize(side, side);
}

void Dot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fixed_.value_or(themed_()));
    painter.drawEllipse(QRectF(rect()));
}

} // namespace kestrava
