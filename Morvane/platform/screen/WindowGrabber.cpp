/*
 * Opens one X connection per grabber, on which grab() and pointer() later make their requests.
 * open() asks the server to keep the window's content off screen, and since that redirection lasts
 * as long as the connection, the grabber owns the connection. A missing reply becomes an empty
 * result rather than an error.
 */
#include "platform/screen/WindowGrabber.h"

#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace kestrava {

namespace {

struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, ReplyFree>;

// A named pixmap of the window's off-screen content, freed when done.
class WindowPixmap {
public:
    WindowPixmap(xcb_connection_t* c, xcb_window_t window)
        : c_(c)
        , id_(xcb_generate_id(c))
    {
        // The request has no reply, so a failure to name the pixmap shows up later, as a missing
        // image reply in grab().
        xcb_composite_name_window_pixmap(c, window, id_);
    }
    ~WindowPixmap() { xcb_free_pixmap(c_, id_); }
    WindowPixmap(const WindowPixmap&) = delete;
    WindowPixmap& operator=(const WindowPixmap&) = delete;
    xcb_pixmap_t id() const { return id_; }

private:
    xcb_connection_t* c_;
    xcb_pixmap_t id_;
};

} // namespace

void WindowGrabber::ConnectionClose::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

WindowGrabber::WindowGrabber(std::unique_ptr<xcb_connection_t, ConnectionClose> connection, uint32_t window)
    : connection_(std::move(connection))
    , window_(window)
{
}

WindowGrabber::~WindowGrabber() = default;

std::unique_ptr<WindowGrabber> WindowGrabber::open(uint32_t window)
{
    if (!std::getenv("DISPLAY"))
        return nullptr;
    // xcb_connect returns an object even when connecting fails, and that too has to be
    // disconnected; owning it before the error check covers each early return below.
    std::unique_ptr<xcb_connection_t, ConnectionClose> connection(xcb_connect(nullptr, nullptr));
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c))
        return nullptr;
    const Reply<xcb_composite_query_version_reply_t> version(
        xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 2), nullptr));
    if (!version || (version->major_version == 0 && version->minor_version < 2))
        return nullptr;
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes)
        return nullptr;
    xcb_composite_redirect_window(c, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    return std::unique_ptr<WindowGrabber>(new WindowGrabber(std::move(connection), window));
}

QImage WindowGrabber::grab()
{
    xcb_connection_t* c = connection_.get();
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window_), nullptr));
    // The copy below counts four bytes per pixel, so shallower windows are refused. Ruling out
    // zero sizes also lets the length test catch a missing image, whose 0 bytes are then always
    // too few.
    if (!geometry || geometry->width == 0 || geometry->height == 0 || geometry->depth < 24)
        return {};
    // Named anew for each picture, because a resized window gets new storage and an older name
    // would keep the former content.
    const WindowPixmap pixmap(c, window_);
    const Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap.id(), 0, 0, geometry->width, geometry->height, ~0u),
        nullptr));
    const auto bytes = image ? static_cast<size_t>(xcb_get_image_data_length(image.get())) : 0;
    const size_t rowBytes = static_cast<size_t>(geometry->width) * 4;
    // A 100 by 50 window needs 400 * 50 = 20000 bytes; with fewer, the row copies would read past
    // the reply's end.
    if (bytes < rowBytes * geometry->height)
        return {};
    QImage picture(geometry->width, geometry->height, QImage::Format_RGB32);
    const uint8_t* data = xcb_get_image_data(image.get());
    for (int y = 0; y < geometry->height; ++y)
        std::memcpy(picture.scanLine(y), data + rowBytes * static_cast<size_t>(y), rowBytes);
    return picture;
}

std::optional<WindowGrabber::Pointer> WindowGrabber::pointer()
{
    xcb_connection_t* c = connection_.get();
    const Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, window_), nullptr));
    if (!reply || !reply->same_screen)
        return std::nullopt;
    // Buttons 1 and 3 are left and right. The point may lie outside the window: 10 pixels to its
    // left gives x = -10.
    const bool pressed = reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3);
    return Pointer{QPointF(reply->win_x, reply->win_y), pressed};
}

} // namespace kestrava
