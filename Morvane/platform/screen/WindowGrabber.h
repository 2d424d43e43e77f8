#pragma once

#include <QImage>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace kestrava {

// Takes pictures of one X11 window, wherever it is and whatever covers it (Composite), and reads the pointer
// over it. Used from one thread at a time.
class WindowGrabber {
public:
    // Nothing when there is no X11 display, no Composite extension or no such window.
    static std::unique_ptr<WindowGrabber> open(uint32_t window);
    ~WindowGrabber();
    WindowGrabber(const WindowGrabber&) = delete;
    WindowGrabber& operator=(const WindowGrabber&) = delete;

    // The window's content now; a null image once the window is gone.
    QImage grab();
    // The pointer in the window's pixels, origin at the top left, and whether the left or right button is down;
    // nothing when the pointer is on another screen or the window is gone.
    struct Pointer {
        QPointF point;
        bool pressed = false;
    };
    std::optional<Pointer> pointer();

private:
    struct ConnectionClose {
        void operator()(xcb_connection_t* connection) const;
    };
    WindowGrabber(std::unique_ptr<xcb_connection_t, ConnectionClose> connection, uint32_t window);

    std::unique_ptr<xcb_connection_t, ConnectionClose> connection_;
    uint32_t window_;
};

} // namespace kestrava
