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

QEasingCurve ThemeMotion::curve() const
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(control1, control2, QPointF(1, 1));
    return curve;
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

QPalette Theme::palette(Appearance appearance)
{
    const auto colour = [appearance](const ThemeColour& c) { return c.resolve(appearance); };
    const bool dark = appearance == Appearance::dark;
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, QColor value) { p.setColor(QPalette::All, role, value); };
    set(QPalette::Window, colour(shell));
    set(QPalette::WindowText, colour(text));
    set(QPalette::Base, colour(card));
    set(QPalette::AlternateBase, colour(raised));
    set(QPalette::Text, colour(text));
    set(QPalette::PlaceholderText, colour(muted));
    set(QPalette::Button, colour(card));
    set(QPalette::ButtonText, colour(text));
    set(QPalette::BrightText, Qt::white);
    set(QPalette::ToolTipBase, colour(card));
    set(QPalette::ToolTipText, colour(text));
    set(QPalette::Highlight, colour(action));
    set(QPalette::HighlightedText, Qt::white);
    set(QPalette::Link, colour(accent));
    set(QPalette::LinkVisited, colour(accent));
    // Fusion's bevels and frames.
    set(QPalette::Light, colour(dark ? cardHover : card));
    set(QPalette::Midlight, colour(dark ? card : panel));
    set(QPalette::Mid, colour(dark ? trough : cardHover));
    set(QPalette::Dark, colour(dark ? canvas : trough).darker(dark ? 100 : 115));
    set(QPalette::Shadow, QColor(0, 0, 0, dark ? 160 : 60));
    QColor disabledText = colour(text);
    disabledText.setAlphaF(0.4F);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, colour(muted));
    return p;
}

} // namespace kestrava
