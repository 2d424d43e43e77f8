#include "platform/screen/AllDesktops.h"

#include "platform/screen/Xcb.h"

#include <cstring>

namespace kestrava {

namespace {

constexpr uint32_t everyDesktop = 0xFFFFFFFF;

} // namespace

void showOnAllDesktops(uintptr_t windowID)
{
    const xcb::Connection connection = xcb::connect();
    if (!connection || windowID == 0)
        return;
    xcb_connection_t* c = connection.get();
    const auto window = static_cast<xcb_window_t>(windowID);
    const xcb_atom_t desktop = xcb::atom(c, "_NET_WM_DESKTOP", true);
    if (desktop == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL, 32, 1, &everyDesktop);

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = desktop;
    message.data.data32[0] = everyDesktop;
    message.data.data32[1] = 1; // a normal application
    xcb_send_event(c, 0, xcb::rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb::sync(c);
}

std::optional<uint32_t> windowDesktop(uintptr_t windowID)
{
    const xcb::Connection connection = xcb::connect();
    if (!connection || windowID == 0)
        return std::nullopt;
    xcb_connection_t* c = connection.get();
    return xcb::value32(c, static_cast<xcb_window_t>(windowID), xcb::atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
}

} // namespace kestrava
