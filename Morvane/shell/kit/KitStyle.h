#pragma once

#include <QProxyStyle>

class QAction;

namespace kestrava {

// The application's style: Fusion, with what the kit draws its own way on top.
class KitStyle : public QProxyStyle {
    Q_OBJECT
public:
    KitStyle();

    // Shows a menu item that deletes or discards something in the theme's danger colour.
    static void markDestructive(QAction& action);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};

} // namespace kestrava
