/*
 * Paints one named symbol in the middle of the widget. The tint is resolved at each paint, so a
 * repaint is all it takes to follow a change of appearance, and changeEvent() asks for one when
 * the palette changes.
 */
#include "panels/walkthrough/SymbolView.h"

#include "shell/kit/Symbols.h"

#include <QEvent>
#include <QPainter>

#include <utility>

namespace kestrava {

SymbolView::SymbolView(QString name, double points, ThemeColour tint, QWidget* parent)
    : QWidget(parent)
    , name_(std::move(name))
    , points_(points)
    , tint_(tint)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::sync(const QString& name, ThemeColour tint)
{
    // Owners may call this on each of their refreshes; equal values cause no repaint.
    if (name == name_ && tint.light == tint_.light && tint.dark == tint_.dark && tint.opacity == tint_.opacity)
        return;
    name_ = name;
    tint_ = tint;
    update();
}

QSize SymbolView::sizeHint() const
{
    const int side = int(Symbols::side(points_));
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = Symbols::side(points_);
    // The widget may be wider than the symbol: a side of 14 in a width of 18 starts at x = 2.
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    Symbols::paint(painter, box, name_, tint_.resolve(Theme::appearance()));
}

void SymbolView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace kestrava
