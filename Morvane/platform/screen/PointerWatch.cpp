#include "platform/screen/PointerWatch.h"

#include "platform/screen/Xcb.h"

#include <xcb/xinput.h>

namespace kestrava {

struct PointerWatch::Connection {
    xcb::Connection c;
    xcb_window_t root = 0;
    // The major opcode of XInput when raw button presses are selected, else 0.
    uint8_t input = 0;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
};

namespace {

// Asks for raw button presses of every device on the root window; the opcode of XInput, or 0 without it.
uint8_t selectRawPresses(xcb_connection_t* c, xcb_window_t root)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return 0;
    // 2.2 rather than 2.0: raw events then also arrive while another client holds a grab.
    const xcb::Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    if (!version || version->major_version < 2)
        return 0;
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    const xcb::Reply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_input_xi_select_events_checked(c, root, 1, &mask.head)));
    return error ? 0 : extension->major_opcode;
}

bool isLeftOrRight(uint32_t button)
{
    return button == 1 || button == 3;
}

} // namespace

PointerWatch::PointerWatch(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection))
{
}

PointerWatch::~PointerWatch() = default;

std::unique_ptr<PointerWatch> PointerWatch::open()
{
    auto connection = std::make_unique<Connection>();
    connection->c = xcb::connect();
    if (!connection->c)
        return nullptr;
    xcb_connection_t* c = connection->c.get();
    connection->root = xcb::rootWindow(c);
    connection->input = selectRawPresses(c, connection->root);
    connection->activeWindow = xcb::atom(c, "_NET_ACTIVE_WINDOW", true);
    return std::unique_ptr<PointerWatch>(new PointerWatch(std::move(connection)));
}

std::optional<PointerWatch::State> PointerWatch::read()
{
    xcb_connection_t* c = connection_->c.get();
    const xcb::Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, connection_->root), nullptr));
    // Events sent before the reply have been read with it.
    bool pressedSince = false;
    while (const xcb::Reply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            continue;
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
        if (generic->extension != connection_->input || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
            continue;
        const auto* press = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event.get());
        pressedSince = pressedSince || isLeftOrRight(press->detail);
    }
    if (!pointer || !pointer->same_screen)
        return std::nullopt;
    const bool down = pointer->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3);
    return State{QPointF(pointer->root_x, pointer->root_y), down || pressedSince};
}

std::optional<uint32_t> PointerWatch::frontmostProcess()
{
    xcb_connection_t* c = connection_->c.get();
    const xcb_window_t root = connection_->root;
    if (const auto active = xcb::property(c, root, connection_->activeWindow, XCB_ATOM_WINDOW);
        active && active->format == 32 && xcb_get_property_value_length(active.get()) >= 4) {
        const auto window = *static_cast<const xcb_window_t*>(xcb_get_property_value(active.get()));
        if (window == XCB_WINDOW_NONE)
            return std::nullopt;
        return xcb::windowProcess(c, window);
    }
    // No window manager: the focused window or the nearest of its ancestors below the root that names a process.
    const xcb::Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!focus)
        return std::nullopt;
    xcb_window_t window = focus->focus;
    while (window != XCB_WINDOW_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT && window != root) {
        if (const auto pid = xcb::windowProcess(c, window))
            return pid;
        const xcb::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree)
            return std::nullopt;
        window = tree->parent;
    }
    return std::nullopt;
}

} // namespace kestrava
