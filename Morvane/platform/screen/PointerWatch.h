#pragma once

#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>

namespace kestrava {

// The pointer and the frontmost application on the X11 display. Presses are also seen through XInput2, so a
// click that starts and ends between two reads still counts once. Used from one thread at a time.
class PointerWatch {
public:
    // Nothing when there is no X11 display.
    static std::unique_ptr<PointerWatch> open();
    ~PointerWatch();
    PointerWatch(const PointerWatch&) = delete;
    PointerWatch& operator=(const PointerWatch&) = delete;

    struct State {
        // Root-window pixels, origin at the top left.
        QPointF position;
        // The left or right button is down now, or was pressed since the previous read.
        bool pressed = false;
    };
    // Nothing when the pointer is on another screen.
    std::optional<State> read();

    // The process that owns the active window (_NET_ACTIVE_WINDOW; without a window manager, the top-level
    // window that has the input focus); nothing when no window is active or it names no process.
    std::optional<uint32_t> frontmostProcess();

private:
    struct Connection;
    explicit PointerWatch(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

} // namespace kestrava
