/*
 * Opens X11 connections and turns xcb's request and reply pairs into blocking calls whose replies
 * free themselves. text() and value32() read through property(), so a failed request, an unset
 * property or one of an unexpected format comes back as an empty value.
 */
#include "platform/screen/Xcb.h"

#include <cstring>

namespace kestrava::xcb {

Connection connect()
{
    if (!std::getenv("DISPLAY"))
        return {};
    Connection connection(xcb_connect(nullptr, nullptr));
    // xcb_connect returns an object even on failure, which must still be disconnected; the owner
    // does that here.
    if (xcb_connection_has_error(connection.get()))
        return {};
    return connection;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name, bool create)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, create ? 0 : 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // No property can be named by the null atom, so the round trip is spared.
    if (name == XCB_ATOM_NONE)
        return {};
    // The limit counts 32-bit units: 4096 of them read at most 16384 bytes, and a longer value is
    // cut there.
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr));
}

QString text(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const auto reply = property(c, window, name, type);
    if (!reply || reply->format != 8)
        return {};
    return QString::fromUtf8(
        static_cast<const char*>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

std::optional<uint32_t> value32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const auto reply = property(c, window, name, type);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

std::optional<uint32_t> windowProcess(xcb_connection_t* c, xcb_window_t window)
{
    return value32(c, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
}

void sync(xcb_connection_t* c)
{
    // The server handles a connection's requests in order, so once this one is answered the
    // earlier ones are done.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace kestrava::xcb
