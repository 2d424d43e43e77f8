#include "shell/kit/Fonts.h"

#include <QString>

#include <cmath>

namespace kestrava {

namespace {

QFont face(const QString& family, QFont::StyleHint hint, double pixels, QFont::Weight weight)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setWeight(weight);
    return font;
}

} // namespace

QFont Fonts::text(double pixels, QFont::Weight weight)
{
    return face(QStringLiteral("Inter"), QFont::SansSerif, pixels, weight);
}

QFont Fonts::mono(double pixels, QFont::Weight weight)
{
    return face(QStringLiteral("DejaVu Sans Mono"), QFont::Monospace, pixels, weight);
}

} // namespace kestrava
