#pragma once

#include <QPointF>

class QWindow;

namespace kestrava {

// Pointer events the application makes itself, handed to the window system's own event queue, so that they
// are routed to widgets, grabbed by popups and entered and left as a real pointer's are.
struct SyntheticPointer {
    enum class Kind { leftDown, leftUp, leftDragged, moved };

    // At `local` in the window and `global` on the screen, in device-independent pixels. A queued event is
    // handled by the event loop later; any other before the call returns. When the pointer is in another window
    // it leaves that one and enters this one at once, before the event.
    static void send(QWindow& window, Kind kind, QPointF local, QPointF global, bool queued);
};

} // namespace kestrava
