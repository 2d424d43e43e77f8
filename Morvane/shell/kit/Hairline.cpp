#include "shell/kit/Hairline.h"

#include "shell/Theme.h"
#include "shell/kit/Paint.h"

#include <QPainter>

namespace kestrava {

Hairline::Hairline(bool vertical, QWidget* parent)
    : QWidget(parent)
{
    if (vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintInBands(painter, rect(), [&] { painter.fillRect(rect(), Theme::hairline()); });
}

} // namespace kestrava
