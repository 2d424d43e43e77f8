#pragma once

#include "shell/Theme.h"

#include <QFont>
#include <QLabel>

#include <optional>

namespace kestrava {

// A plain-text label of the export popover in `font`, in `colour` (the text colour when none).
QLabel* exportLabel(const QString& text, const QFont& font, std::optional<ThemeColour> colour = {});
// Sets the label's colour.
void tint(QLabel& label, ThemeColour colour);
// A label showing the symbol `name` at `side` pixels in `colour`.
QLabel* symbolLabel(const QString& name, int side, ThemeColour colour);
void setSymbol(QLabel& label, const QString& name, int side, ThemeColour colour);

} // namespace kestrava
