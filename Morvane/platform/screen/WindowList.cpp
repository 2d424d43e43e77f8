/*
 * Finds the windows that can be offered for recording and takes small pictures of them, asking the
 * X server afresh on each call. Each function opens its own connection and drops it on return, so
 * nothing is shared between calls. The listing gathers window ids first, then filters them one at
 * a time with a few round trips each; a window that vanishes meanwhile is skipped or keeps an
 * empty frame.
 */
#include "platform/screen/WindowList.h"

#include "platform/screen/WindowPictures.h"
#include "platform/screen/Xcb.h"

#include <QStringList>

#include <unistd.h>

#include <algorithm>

namespace kestrava {

std::vector<DesktopWindow> listDesktopWindows()
{
    const xcb::Connection connection = xcb::connect();
    if (!connection)
        return {};
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = xcb::rootWindow(c);
    const xcb_atom_t utf8 = xcb::atom(c, "UTF8_STRING");
    const xcb_atom_t netName = xcb::atom(c, "_NET_WM_NAME");

    std::vector<xcb_window_t> candidates;
    // With format 32, value_len counts whole ids. They lie inside the reply, so they are copied
    // out before it is freed.
    if (const auto list = xcb::property(c, root, xcb::atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
        list && list->format == 32 && list->value_len > 0) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        candidates.assign(ids, ids + list->value_len);
    } else {
        const xcb::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
        if (tree) {
            const auto* ids = xcb_query_tree_children(tree.get());
            candidates.assign(ids, ids + xcb_query_tree_children_length(tree.get()));
        }
    }
    // Both sources list the bottom window first.
    std::reverse(candidates.begin(), candidates.end()); // front first

    std::vector<DesktopWindow> windows;
    const auto self = static_cast<uint32_t>(getpid());
    for (const xcb_window_t id : candidates) {
        const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
        // Override-redirect windows are those the window manager leaves alone, such as menus and
        // tooltips.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect)
            continue;
        DesktopWindow window;
        window.id = id;
        window.pid = xcb::windowProcess(c, id);
        // A window that names no process compares unequal here, so it stays in the list.
        if (window.pid == self)
            continue;
        window.title = xcb::text(c, id, netName, utf8);
        if (window.title.isEmpty())
            window.title = xcb::text(c, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (window.title.isEmpty())
            continue;
        // WM_CLASS holds the instance and the class, each ended by a zero byte.
        const QStringList names
            = xcb::text(c, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split(QChar(0), Qt::SkipEmptyParts);
        // "term" and "Terminal" give "Terminal"; a single name is used as it is, and with none the
        // title stands in.
        window.application = names.size() > 1 ? names[1] : names.value(0, window.title);
        const xcb::Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
        if (geometry) {
            const xcb::Reply<xcb_translate_coordinates_reply_t> origin(
                xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr));
            // The geometry's position is relative to the parent, often the window manager's frame,
            // so the translated origin is preferred.
            window.frame = QRect(origin ? origin->dst_x : geometry->x, origin ? origin->dst_y : geometry->y,
                geometry->width, geometry->height);
        }
        windows.push_back(std::move(window));
    }
    return windows;
}

QImage windowThumbnail(uint32_t window, QSize bound)
{
    const xcb::Connection connection = xcb::connect();
    if (!connection || bound.isEmpty() || !WindowPictures::redirect(connection.get(), window))
        return {};
    // An empty target asks for the content at its own size. The result is a copy, so it outlives
    // the temporary that read it.
    const QImage picture = WindowPictures(connection.get(), window).picture({});
    if (picture.isNull())
        return {};
    // Small windows are enlarged too: 80 by 20 within 160 by 100 becomes 160 by 40.
    return picture.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::optional<QString> windowCaptureUnavailable()
{
    if (xcb::connect())
        return std::nullopt;
    return QStringLiteral("Recording a window needs an X11 display, and this session has none.");
}

} // namespace kestrava
