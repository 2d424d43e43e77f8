/*
 * Creates the popover's text and symbol labels and recolours or redraws existing ones, resolving
 * each theme colour at the moment of the call.
 */
#include "panels/export/ExportLabels.h"

#include "shell/kit/Symbols.h"

namespace kestrava {

QLabel* exportLabel(const QString& text, const QFont& font, std::optional<ThemeColour> colour)
{
    auto* label = new QLabel(text);
    // QLabel otherwise guesses the format, and a file name or error message containing tags would
    // be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    tint(*label, colour.value_or(Theme::text));
    return label;
}

void tint(QLabel& label, ThemeColour colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour());
    label.setPalette(palette);
}

QLabel* symbolLabel(const QString& name, int side, ThemeColour colour)
{
    auto* label = new QLabel;
    label->setFixedSize(side, side);
    setSymbol(*label, name, side, colour);
    return label;
}

void setSymbol(QLabel& label, const QString& name, int side, ThemeColour colour)
{
    label.setPixmap(Symbols::pixmap(name, side, colour(), label.devicePixelRatioF()));
}

} // namespace kestrava
