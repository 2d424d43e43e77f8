#pragma once

// Small owning wrappers and property readers shared by the X11 sources of this folder.

#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace kestrava::xcb {

struct ConnectionClose {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionClose>;

struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, ReplyFree>;

// A connection to the display named by DISPLAY; null when there is none or it cannot be reached.
Connection connect();

xcb_window_t rootWindow(xcb_connection_t* c);

// XCB_ATOM_NONE when no client has named it yet, unless `create`.
xcb_atom_t atom(xcb_connection_t* c, const char* name, bool create = false);

Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

// An 8-bit text property.
QString text(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

// The first 32-bit value of a property of the given type.
std::optional<uint32_t> value32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

// The process that owns the window (_NET_WM_PID).
std::optional<uint32_t> windowProcess(xcb_connection_t* c, xcb_window_t window);

// Waits until the server has handled every request sent so far.
void sync(xcb_connection_t* c);

} // namespace kestrava::xcb
