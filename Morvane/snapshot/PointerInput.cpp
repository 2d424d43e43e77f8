#include "snapshot/WindowSnapshot.h"

#include <QWidget>
#include <QWindow>

namespace kestrava::WindowSnapshot {

namespace {

// The popover under the point on the screen, else the sheet over the main window, else the main window.
QWidget* targetAt(QWidget& main, QPointF onScreen)
{
    for (const ListedWindow& listed : windowList())
        if (listed.widget && listed.widget->isVisible() && isPopover(*listed.widget)
            && QRectF(listed.widget->geometry()).contains(onScreen))
            return listed.widget;
    if (QWidget* attached = sheet(main))
        return attached;
    return &main;
}

} // namespace

void mouse(Pointer kind, QPointF point, bool enqueue)
{
    QWidget* main = vudovaWindow();
    if (!main)
        return;
    const QPointF onScreen = QPointF(main->geometry().topLeft()) + point;
    QWindow* window = targetAt(*main, onScreen)->windowHandle();
    if (!window)
        return;
    SyntheticPointer::send(*window, kind, onScreen - QPointF(window->geometry().topLeft()), onScreen, enqueue);
}

} // namespace kestrava::WindowSnapshot
