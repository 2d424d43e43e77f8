#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

namespace kestrava::test {

// What a user (and a window manager) would do on the X11 display, done on a connection of the test's own.
class FakeUser {
public:
    FakeUser();
    ~FakeUser();
    FakeUser(const FakeUser&) = delete;
    FakeUser& operator=(const FakeUser&) = delete;

    void movePointer(int x, int y);
    void button(int button, bool down);
    void moveWindow(uint32_t window, int x, int y);
    void focus(uint32_t window);
    // Sets or removes the root window's _NET_ACTIVE_WINDOW, as a window manager keeps it.
    void setActiveWindow(std::optional<uint32_t> window);
    // A plain window without _NET_WM_PID.
    uint32_t makeWindow(int x, int y, int width, int height);
    void sync();

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

} // namespace kestrava::test
