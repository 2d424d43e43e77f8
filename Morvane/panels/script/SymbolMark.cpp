/*
 * Paints one kit symbol in a fixed square; a new name or tint only schedules a repaint, and the
 * tint becomes a concrete colour at each paint.
 */
#include "panels/script/SymbolMark.h"

#include "shell/kit/Symbols.h"

#include <QPainter>

namespace kestrava {

SymbolMark::SymbolMark(const QString& name, int side, ThemeColour tint, QWidget* parent)
    : QWidget(parent)
    , name_(name)
    , side_(side)
    , tint_(tint)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolMark::setSymbol(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    update();
}

void SymbolMark::setTint(ThemeColour tint)
{
    // A tint equal in all three parts causes no repaint.
    if (tint.light == tint_.light && tint.dark == tint_.dark && tint.opacity == tint_.opacity)
        return;
    tint_ = tint;
    update();
}

void SymbolMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Symbols::paint(painter, rect(), name_, tint_.now());
}

} // namespace kestrava
