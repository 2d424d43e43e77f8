#pragma once

#include "shell/Theme.h"

#include <QLabel>

namespace kestrava {

// A line of plain text in one of the theme's colours, kept in that colour when the appearance changes. Outside
// text never renders as rich text here.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    TextLabel(const QFont& font, ThemeColour colour, QWidget* parent = nullptr);

    // Sets the text and the colour only when they differ, so an unchanged refresh repaints nothing. A long
    // text shows its first part.
    void display(const QString& text);
    void setColour(ThemeColour colour);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColour();

    ThemeColour colour_;
};

} // namespace kestrava
