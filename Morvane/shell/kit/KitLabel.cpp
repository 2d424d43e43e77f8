#include "shell/kit/KitLabel.h"

#include "shell/kit/Fonts.h"

#include <QEvent>

namespace kestrava {

namespace {

// As a disabled kit button's own label.
constexpr double disabledOpacity = 0.4;

} // namespace

KitLabel::KitLabel(
    const QString& text, double pixels, QFont::Weight weight, std::optional<ThemeColour> colour, QWidget* parent)
    : QLabel(parent)
    , colour_(colour)
{
    setTextFormat(Qt::PlainText);
    // Inside a button a label would paint in the button's text colour instead of its own.
    setForegroundRole(QPalette::WindowText);
    setFont(Fonts::text(pixels, weight));
    setText(text);
    recolour();
}

void KitLabel::setColour(std::optional<ThemeColour> colour)
{
    colour_ = colour;
    recolour();
}

void KitLabel::setTracking(double pixels)
{
    QFont face = font();
    face.setLetterSpacing(QFont::AbsoluteSpacing, pixels);
    setFont(face);
}

void KitLabel::sync(const QString& text)
{
    if (QLabel::text() != text)
        setText(text);
}

void KitLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        recolour();
}

void KitLabel::recolour()
{
    if (recolouring_)
        return;
    recolouring_ = true;
    QPalette colours = palette();
    const QColor ink = colour_ ? colour_->now() : Theme::text();
    colours.setColor(QPalette::WindowText, ink);
    // Within a disabled control it fades as the kit's buttons do.
    QColor faded = ink;
    faded.setAlphaF(ink.alphaF() * disabledOpacity);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, faded);
    setPalette(colours);
    recolouring_ = false;
}

} // namespace kestrava
