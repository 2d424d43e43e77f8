#include "support/FakeUser.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

namespace kestrava::test {

FakeUser::FakeUser()
    : c_(xcb_connect(nullptr, nullptr))
{
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
}

FakeUser::~FakeUser()
{
    xcb_disconnect(c_);
}

void FakeUser::movePointer(int x, int y)
{
    xcb_test_fake_input(
        c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    sync();
}

void FakeUser::button(int button, bool down)
{
    xcb_test_fake_input(c_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<uint8_t>(button),
        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void FakeUser::moveWindow(uint32_t window, int x, int y)
{
    const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
    xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    sync();
}

void FakeUser::focus(uint32_t window)
{
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    sync();
}

void FakeUser::setActiveWindow(std::optional<uint32_t> window)
{
    const char* name = "_NET_ACTIVE_WINDOW";
    auto* reply
        = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t active = reply->atom;
    std::free(reply);
    if (window)
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, active, XCB_ATOM_WINDOW, 32, 1, &*window);
    else
        xcb_delete_property(c_, root_, active);
    sync();
}

uint32_t FakeUser::makeWindow(int x, int y, int width, int height)
{
    const xcb_window_t id = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, id, root_, static_cast<int16_t>(x), static_cast<int16_t>(y),
        static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c_, id);
    sync();
    return id;
}

void FakeUser::sync()
{
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

} // namespace kestrava::test
