#include "panels/script/TextLabel.h"

#include "base/Text.h"

#include <QEvent>

namespace kestrava {

TextLabel::TextLabel(const QFont& font, ThemeColour colour, QWidget* parent)
    : QLabel(parent)
    , colour_(colour)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    applyColour();
}

void TextLabel::display(const QString& text)
{
    const QString part = text::shown(text);
    if (part != this->text())
        setText(part);
}

void TextLabel::setColour(ThemeColour colour)
{
    if (colour.light == colour_.light && colour.dark == colour_.dark && colour.opacity == colour_.opacity)
        return;
    colour_ = colour;
    applyColour();
}

void TextLabel::applyColour()
{
    const QColor wanted = colour_.now();
    if (palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, wanted);
    colours.setColor(QPalette::Text, wanted);
    setPalette(colours);
}

void TextLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColour();
}

} // namespace kestrava
