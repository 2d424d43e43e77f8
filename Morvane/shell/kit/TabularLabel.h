#pragma once

#include "shell/kit/KitLabel.h"

class QPainter;

namespace kestrava {

// Text in the interface face with every digit in a cell as wide as the face's widest digit, so that figures which
// change keep their places. The toolkit cannot switch on the face's own tabular figures.
struct TabularDigits {
    static double width(const QFont& font, const QString& text);
    // Draws `text` in `box` with the painter's pen, placed by `alignment`.
    static void draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text);
};

// A kit label on one line whose digits take fixed cells (TabularDigits); it clips when given less room.
class TabularLabel : public KitLabel {
    Q_OBJECT
public:
    TabularLabel(const QString& text, double pixels, QFont::Weight weight = QFont::Normal,
        std::optional<ThemeColour> colour = std::nullopt, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrava
