/*
 * Reads a redirected window's pixels by naming its off-screen content as a pixmap and fetching
 * that from the server. picture() asks for the current size, has read() fetch the pixels, and
 * copies or scales them into an image of its own. With shared memory, read() returns a view into a
 * segment that is kept between pictures and overwritten by the next one, so that view must not
 * leave picture(). redirect() has to succeed on the same connection beforehand, or there is no
 * content to name.
 */
#include "platform/screen/WindowPictures.h"

#include "platform/screen/Xcb.h"

#include <QPainter>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/composite.h>
#include <xcb/shm.h>

#include <cstring>

namespace kestrava {

namespace {

// A pixmap naming the window's off-screen content, freed when done.
class WindowPixmap {
public:
    WindowPixmap(xcb_connection_t* c, xcb_window_t window)
        : c_(c)
        , id_(xcb_generate_id(c))
    {
        // Nothing reports a failure here; the image request on this id then fails and read()
        // returns a null image.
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

// Shows that the extension answers, not that segments can be attached: a display on another
// machine may offer it and still be unable to reach our memory. Segment::make() finds that out.
bool hasSharedMemory(xcb_connection_t* c)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
    if (!extension || !extension->present)
        return false;
    const xcb::Reply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
    return version != nullptr;
}

} // namespace

// A shared memory segment attached here and on the display; the kernel removes it once both let go.
class WindowPictures::Segment {
public:
    static std::unique_ptr<Segment> make(xcb_connection_t* c, size_t size)
    {
        const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id < 0)
            return nullptr;
        void* address = shmat(id, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            shmctl(id, IPC_RMID, nullptr);
            return nullptr;
        }
        const xcb_shm_seg_t seg = xcb_generate_id(c);
        // Waits for the server's answer, so that by the next step the display has either attached
        // the segment or refused it.
        const xcb::Reply<xcb_generic_error_t> error(
            xcb_request_check(c, xcb_shm_attach_checked(c, seg, static_cast<uint32_t>(id), 0)));
        // Marks the segment for removal whether or not attaching worked. It stays usable while
        // attached, and no segment is left behind if the process dies.
        shmctl(id, IPC_RMID, nullptr);
        if (error) {
            shmdt(address);
            return nullptr;
        }
        return std::unique_ptr<Segment>(new Segment(c, seg, address, size));
    }
    ~Segment()
    {
        xcb_shm_detach(c_, seg_);
        // Sends the detach now; left in the output buffer, it would keep the memory alive on the
        // display's side.
        xcb_flush(c_);
        shmdt(address_);
    }
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

    xcb_shm_seg_t seg() const { return seg_; }
    const uchar* data() const { return static_cast<const uchar*>(address_); }
    size_t size() const { return size_; }

private:
    Segment(xcb_connection_t* c, xcb_shm_seg_t seg, void* address, size_t size)
        : c_(c)
        , seg_(seg)
        , address_(address)
        , size_(size)
    {
    }

    xcb_connection_t* c_;
    xcb_shm_seg_t seg_;
    void* address_;
    size_t size_;
};

bool WindowPictures::redirect(xcb_connection_t* c, xcb_window_t window)
{
    const xcb::Reply<xcb_composite_query_version_reply_t> version(
        xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 2), nullptr));
    const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // Naming a window's pixmap came with version 0.2, so 0.1 is refused while 0.2 and 1.0 pass. A
    // window that is not viewable has no content to name.
    if (!version || (version->major_version == 0 && version->minor_version < 2) || !attributes
        || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    // Automatic redirection leaves the server drawing the window on the screen as before.
    xcb_composite_redirect_window(c, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    return true;
}

WindowPictures::WindowPictures(xcb_connection_t* connection, xcb_window_t window)
    : c_(connection)
    , window_(window)
    , root_(xcb::rootWindow(connection))
    , sharedMemory_(hasSharedMemory(connection))
{
}

WindowPictures::~WindowPictures() = default;

std::optional<QRect> WindowPictures::place()
{
    // Both requests go out before either reply is awaited, which costs one round trip instead of
    // two.
    const auto geometryCookie = xcb_get_geometry(c_, window_);
    const auto originCookie = xcb_translate_coordinates(c_, window_, root_, 0, 0);
    const xcb::Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c_, geometryCookie, nullptr));
    const xcb::Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c_, originCookie, nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    // The position comes from translating the window's own corner to the root, because the
    // geometry's is relative to the parent.
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

bool WindowPictures::gone()
{
    const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window_), nullptr));
    return !attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE;
}

// Expects the size to come from a fresh geometry reply. If the window has shrunk since, the server
// refuses to read beyond the pixmap and the result is null.
QImage WindowPictures::read(int width, int height)
{
    const WindowPixmap pixmap(c_, window_);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // The segment grows but never shrinks: one made for 800 by 600 (1920000 bytes) also serves
    // smaller sizes. The old one is let go before its successor is made.
    if (sharedMemory_ && (!segment_ || segment_->size() < bytes)) {
        segment_.reset();
        segment_ = Segment::make(c_, bytes);
        // One failed attempt turns shared memory off for good, and from then on pictures come
        // through the connection.
        sharedMemory_ = segment_ != nullptr;
    }
    if (sharedMemory_) {
        const xcb::Reply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(c_,
            xcb_shm_get_image(c_, pixmap.id(), 0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u,
                XCB_IMAGE_FORMAT_Z_PIXMAP, segment_->seg(), 0),
            nullptr));
        if (!reply || reply->size < bytes)
            return {};
        // The image wraps the segment without copying.
        return QImage(segment_->data(), width, height, width * 4, QImage::Format_RGB32);
    }
    const xcb::Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c_,
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap.id(), 0, 0, static_cast<uint16_t>(width),
            static_cast<uint16_t>(height), ~0u),
        nullptr));
    if (!reply || static_cast<size_t>(xcb_get_image_data_length(reply.get())) < bytes)
        return {};
    QImage picture(width, height, QImage::Format_RGB32);
    const uint8_t* data = xcb_get_image_data(reply.get());
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.scanLine(y), data + static_cast<size_t>(width) * 4 * static_cast<size_t>(y),
            static_cast<size_t>(width) * 4);
    return picture;
}

QImage WindowPictures::picture(QSize target)
{
    const xcb::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window_), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0 || geometry->depth < 24)
        return {};
    const QImage view = read(geometry->width, geometry->height);
    if (view.isNull())
        return {};
    // The copy detaches the picture from the segment, which the next read overwrites.
    if (target.isEmpty() || target == view.size())
        return view.copy();
    QImage picture(target, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // A 1000 by 1000 view in a 1280 by 720 target is scaled to 720 by 720 and drawn at (280, 0),
    // leaving black bars at the sides.
    const QSize fit = view.size().scaled(target, Qt::KeepAspectRatio);
    const QRect area(QPoint((target.width() - fit.width()) / 2, (target.height() - fit.height()) / 2), fit);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, view);
    return picture;
}

} // namespace kestrava
