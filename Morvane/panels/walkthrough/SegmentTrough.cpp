/*
 * Paints the trough and then a card under the chosen button; Qt paints child widgets after their
 * parent, so the buttons stay on top.
 */
#include "panels/walkthrough/SegmentTrough.h"

#include "shell/Theme.h"

#include <QPainter>

namespace kestrava {

SegmentTrough::SegmentTrough(double radius, double cardRadius, QWidget* parent)
    : QWidget(parent)
    , radius_(radius)
    , cardRadius_(cardRadius)
{
}

void SegmentTrough::setSelected(QWidget* selected)
{
    selected_ = selected;
    update();
}

void SegmentTrough::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::trough());
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
    if (selected_) {
        painter.setBrush(Theme::card());
        // A direct child's geometry() is in this widget's coordinates, and reading it at each
        // paint follows the layout.
        painter.drawRoundedRect(QRectF(selected_->geometry()), cardRadius_, cardRadius_);
    }
}

} // namespace kestrava
