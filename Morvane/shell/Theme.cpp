#include "shell/Theme.h"

#include <QGuiApplication>
#include <QPalette>

namespace kestrava {

QColor ThemeColour::resolve(Appearance appearance) const
{
    const QRgb value = appearance == Appearance::dark ? dark : light;
    QColor colour(qRed(value), qGreen(value), qBlue(value));
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QColor ThemeColour::now() const
{
    return resolve(Theme::appearance());
}

Appearance Theme::appearance()
{
    if (!qGuiApp)
        return Appearance::light;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

} // namespace kestrava
