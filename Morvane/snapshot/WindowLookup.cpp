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
    const auto over = [](const QWidget& below) -> QWidget* {
        for (const ListedWindow& listed : windowList())
            if (listed.widget && listed.widget != &below && listed.widget->isVisible()
                && listed.widget->windowModality() == Qt::WindowModal && listed.widget->parentWidget()
                && listed.widget->parentWidget()->window() == &below)
                return listed.widget;
        return nullptr;
    };
    // A sheet can open another over itself; the top one is the one the user sees and works in.
    QWidget* top = over(main);
    for (QWidget* next = top ? over(*top) : nullptr; next; next = over(*top))
        top = next;
    return top;
}

} // namespace kestrava::WindowSnapshot
