#pragma once

#include <QString>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace kestrava {

// The frame of a side card: a 48-pixel bar with the title at the left and a close button named `closeName` at
// the right, a hairline, and a borderless scroll area that takes the rest and lets the card show through.
struct CardFrame {
    QVBoxLayout* column = nullptr;
    QAbstractButton* close = nullptr;
    QScrollArea* scroller = nullptr;

    // Lays the frame out on `card`; what follows the scroll area is added to `column`.
    static CardFrame build(QWidget& card, const QString& title, const QString& closeName);
};

} // namespace kestrava
