#pragma once

#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

#include <memory>
#include <optional>

namespace kestrava {

// Takes pictures of one redirected window through Composite, read through a shared memory segment when the
// display offers MIT-SHM (else through the connection). Used from one thread; the connection outlives it.
class WindowPictures {
public:
    // Keeps the shown window's content off screen for this connection, so that it can be read even when covered;
    // false when the display has no Composite 0.2 or the window is not shown.
    static bool redirect(xcb_connection_t* connection, xcb_window_t window);

    WindowPictures(xcb_connection_t* connection, xcb_window_t window);
    ~WindowPictures();
    WindowPictures(const WindowPictures&) = delete;
    WindowPictures& operator=(const WindowPictures&) = delete;

    // The window's content rectangle in root pixels; nothing once the window is gone.
    std::optional<QRect> place();
    // The content now: drawn into `target` scaled to fit when its size differs, keeping the shape, centred on
    // black; at the picture's own size when `target` is empty. A null image when no picture could be taken.
    QImage picture(QSize target);
    // The window is destroyed or no longer shown.
    bool gone();

private:
    class Segment;
    // A view of the content's pixels, valid until the next picture; null when none could be read.
    QImage read(int width, int height);

    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_window_t root_;
    bool sharedMemory_;
    std::unique_ptr<Segment> segment_;
};

} // namespace kestrava
