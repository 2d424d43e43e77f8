#pragma once

#include "shell/Theme.h"

#include <QLabel>
#include <QStringList>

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
    // Wraps the text over at most `lines` lines (breaking a word longer than the width), the last one ending in
    // an ellipsis when the text goes on; the label's height follows its width.
    void setMaximumLines(int lines);
    // The lines painted at the label's current width, the ellipsis included.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColour();
    QStringList linesAt(int width) const;

    ThemeColour colour_;
    int maximumLines_ = 0;
};

} // namespace kestrava
