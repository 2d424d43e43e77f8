#include "shell/kit/Field.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"

#include <QPainter>

namespace kestrava {

Field::Field(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setFont(Fonts::text(13));
    setFixedHeight(30);
    // The frameless line edit keeps two pixels of its own on each side.
    setTextMargins(8, 0, 8, 0);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void Field::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::card());
        p.drawRoundedRect(QRectF(rect()), 7, 7);
        p.setPen(QPen(Theme::hairline(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    QLineEdit::paintEvent(event);
}

} // namespace kestrava
