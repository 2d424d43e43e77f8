#include "shell/kit/KitStyle.h"

#include "shell/Theme.h"

#include <QAction>
#include <QMenu>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace kestrava {

namespace {

constexpr const char* destructive = "kitDestructive";

} // namespace

KitStyle::KitStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void KitStyle::markDestructive(QAction& action)
{
    action.setProperty(destructive, true);
}

void KitStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == CE_MenuItem) {
        const auto* menu = qobject_cast<const QMenu*>(widget);
        const QAction* action = menu ? menu->actionAt(option->rect.center()) : nullptr;
        if (action && action->property(destructive).toBool() && action->isEnabled()) {
            QStyleOptionMenuItem item = *qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                item.palette.setColor(role, Theme::danger());
            QProxyStyle::drawControl(element, &item, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace kestrava
