#include "platform/screen/WindowList.h"

#include <QStringList>

#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace kestrava {

namespace {

struct ConnectionClose {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionClose>;

struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, ReplyFree>;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE)
        return {};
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

std::optional<uint32_t> cardinal(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name)
{
    const auto reply = property(c, window, name, XCB_ATOM_CARDINAL);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

std::vector<DesktopWindow> listDesktopWindows()
{
    if (!std::getenv("DISPLAY"))
        return {};
    Connection connection(xcb_connect(nullptr, nullptr));
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c))
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t netPid = atom(c, "_NET_WM_PID");

    std::vector<xcb_window_t> candidates;
    if (const auto list = property(c, root, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
        list && list->format == 32 && list->value_len > 0) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        candidates.assign(ids, ids + list->value_len);
    } else {
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
        if (tree) {
            const auto* ids = xcb_query_tree_children(tree.get());
            candidates.assign(ids, ids + xcb_query_tree_children_length(tree.get()));
        }
    }
    std::reverse(candidates.begin(), candidates.end()); // front first

    std::vector<DesktopWindow> windows;
    const auto self = static_cast<uint32_t>(getpid());
    for (const xcb_window_t id : candidates) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect)
            continue;
        if (cardinal(c, id, netPid) == self)
            continue;
        DesktopWindow window;
        window.id = id;
        window.title = text(c, id, netName, utf8);
        if (window.title.isEmpty())
            window.title = text(c, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (window.title.isEmpty())
            continue;
        // WM_CLASS holds the instance and the class, each ended by a zero byte.
        const QStringList names = text(c, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split(QChar(0), Qt::SkipEmptyParts);
        window.application = names.size() > 1 ? names[1] : names.value(0, window.title);
        const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
        if (geometry) {
            const Reply<xcb_translate_coordinates_reply_t> origin(
                xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr));
            window.frame = QRect(origin ? origin->dst_x : geometry->x, origin ? origin->dst_y : geometry->y,
                geometry->width, geometry->height);
        }
        windows.push_back(std::move(window));
    }
    return windows;
}

} // namespace kestrava
