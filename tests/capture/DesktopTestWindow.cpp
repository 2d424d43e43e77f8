#include "DesktopTestWindow.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace kestrava::test {

DesktopTestWindow::DesktopTestWindow(const QString& title, QSize size)
    : window_(title, size)
    , c_(xcb_connect(nullptr, nullptr))
{
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
}

DesktopTestWindow::~DesktopTestWindow()
{
    xcb_disconnect(c_);
}

std::optional<DesktopWindow> DesktopTestWindow::listed() const
{
    for (const DesktopWindow& window : listDesktopWindows()) {
        if (window.id == id())
            return window;
    }
    return std::nullopt;
}

void DesktopTestWindow::movePointer(int x, int y)
{
    xcb_test_fake_input(
        c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    sync();
}

void DesktopTestWindow::click()
{
    xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void DesktopTestWindow::focus()
{
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, id(), XCB_CURRENT_TIME);
    sync();
}

void DesktopTestWindow::moveTo(int x, int y)
{
    const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
    xcb_configure_window(c_, id(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    sync();
}

void DesktopTestWindow::sync()
{
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

} // namespace kestrava::test
