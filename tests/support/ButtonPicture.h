#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace kestrava::test {

// A blue, rounded button with a white label, as window takes show them.
inline void drawButton(QPainter& p, QRectF rect, const QString& text)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x5b, 0xd3));
    p.drawRoundedRect(rect, 8, 8);
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(rect, Qt::AlignCenter, text);
}

} // namespace kestrava::test
