#pragma once

#include <QPainterPath>
#include <QStringView>

namespace kestrava {

// Shapes for the symbols the installed icon theme has no picture of, to fill in a 16 × 16 box; empty for a name
// with no drawn shape.
QPainterPath drawnSymbol(QStringView name);

} // namespace kestrava
