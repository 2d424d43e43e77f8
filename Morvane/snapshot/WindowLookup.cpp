#include "snapshot/WindowSnapshot.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace kestrava::WindowSnapshot {

std::vector<ListedWindow> windowList()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    std::vector<ListedWindow> list;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        QWidget* widget = nullptr;
        for (QWidget* candidate : widgets)
            if (candidate->windowHandle() == window)
                widget = candidate;
        list.push_back({window, widget});
    }
    return list;
}

bool isPopover(const QWidget& window)
{
    for (const QMetaObject* type = window.metaObject(); type; type = type->superClass())
        if (QLatin1String(type->className()).contains(QLatin1String("Popover")))
            return true;
    return false;
}

QWidget* vudovaWindow()
{
    // Sheets, alerts, popups and tool tips stand over another window; the main window stands alone.
    for (const ListedWindow& listed : windowList())
        if (listed.widget && listed.widget->isVisible() && !isPopover(*listed.widget)
            && !listed.window->transientParent())
            return listed.widget;
    return nullptr;
}

QWidget* popover()
{
    for (const ListedWindow& listed : windowList())
        if (listed.widget && listed.widget->isVisible() && isPopover(*listed.widget))
            return listed.widget;
    return nullptr;
}

QWidget* sheet(const QWidget& main)
{
    for (const ListedWindow& listed : windowList())
        if (listed.widget && listed.widget != &main && listed.widget->isVisible()
            && listed.widget->windowModality() == Qt::WindowModal && listed.widget->parentWidget()
            && listed.widget->parentWidget()->window() == &main)
            return listed.widget;
    return nullptr;
}

} // namespace kestrava::WindowSnapshot
