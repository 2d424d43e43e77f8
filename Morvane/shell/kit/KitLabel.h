#pragma once

#include "shell/Theme.h"

#include <QFont>
#include <QLabel>

#include <optional>

namespace kestrava {

// Plain text in the interface face, in a colour of the theme that follows the appearance, also inside a button.
// Never rich text.
class KitLabel : public QLabel {
    Q_OBJECT
public:
    // `colour` none: the window's text colour.
    KitLabel(const QString& text, double pixels, QFont::Weight weight = QFont::Normal,
        std::optional<ThemeColour> colour = std::nullopt, QWidget* parent = nullptr);

    void setColour(std::optional<ThemeColour> colour);
    // Letter spacing in pixels (negative tightens).
    void setTracking(double pixels);
    // A text that only shows when it changes, so a refresh leaves the label alone.
    void sync(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void recolour();

    std::optional<ThemeColour> colour_;
    bool recolouring_ = false;
};

} // namespace kestrava
