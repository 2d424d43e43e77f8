#pragma once

#include <QProxyStyle>

class QAbstractScrollArea;
class QAction;

namespace kestrava {

// The application's style: Fusion, with what the kit draws its own way on top: combo boxes on a card with a
// hairline border like its text field, thin scroll bars without step buttons, laid over the content of the scroll
// views that ask for it, and destructive menu items.
class KitStyle : public QProxyStyle {
    Q_OBJECT
public:
    KitStyle();

    // Shows a menu item that deletes or discards something in the theme's danger colour.
    static void markDestructive(QAction& action);
    // Lays `area`'s scroll bars over its content, as overlay indicators: the content keeps the whole width and
    // height of the area, and a bar shows only while there is something to scroll. Called before the area shows.
    static void overlayScrollBars(QAbstractScrollArea& area);

    // A combo box's height, and a scroll bar's breadth.
    static constexpr int comboHeight = 24;
    static constexpr int scrollBarBreadth = 8;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
        const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
        const QWidget* widget = nullptr) const override;
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* data = nullptr) const override;
};

} // namespace kestrava
