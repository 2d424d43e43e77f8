#include "platform/input/SyntheticPointer.h"

#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtGui/qpa/qwindowsysteminterface.h>

namespace kestrava {

namespace {

using Now = QWindowSystemInterface::SynchronousDelivery;
using Later = QWindowSystemInterface::AsynchronousDelivery;

struct Event {
    QEvent::Type type;
    Qt::MouseButtons buttons;
    Qt::MouseButton button;
};

Event eventOf(SyntheticPointer::Kind kind)
{
    switch (kind) {
    case SyntheticPointer::Kind::leftDown:
        return {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton};
    case SyntheticPointer::Kind::leftUp:
        return {QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton};
    case SyntheticPointer::Kind::leftDragged:
        return {QEvent::MouseMove, Qt::LeftButton, Qt::NoButton};
    case SyntheticPointer::Kind::moved:
        break;
    }
    return {QEvent::MouseMove, Qt::NoButton, Qt::NoButton};
}

} // namespace

void SyntheticPointer::send(QWindow& window, Kind kind, QPointF local, QPointF global, bool queued)
{
    const QPointF nativeLocal = QHighDpi::toNativeLocalPosition(local, &window);
    const QPointF nativeGlobal = QHighDpi::toNativeGlobalPosition(global, &window);
    if (QGuiApplicationPrivate::currentMouseWindow != &window) {
        if (QWindow* left = QGuiApplicationPrivate::currentMouseWindow)
            QWindowSystemInterface::handleLeaveEvent<Now>(left);
        QWindowSystemInterface::handleEnterEvent<Now>(&window, nativeLocal, nativeGlobal);
    }
    const Event event = eventOf(kind);
    if (queued)
        QWindowSystemInterface::handleMouseEvent<Later>(
            &window, nativeLocal, nativeGlobal, event.buttons, event.button, event.type);
    else
        QWindowSystemInterface::handleMouseEvent<Now>(
            &window, nativeLocal, nativeGlobal, event.buttons, event.button, event.type);
}

} // namespace kestrava
