// A plain window of another application for the window tests: kestrava_test_window [title [width height]].
// Prints its window id once it is shown, repaints a changing pattern, and exits when its standard input closes.

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

void paint(xcb_connection_t* c, xcb_window_t window, xcb_gcontext_t gc, int width, int height, unsigned tick)
{
    const uint32_t background = 0x204080u + ((tick * 8u) & 0xffu);
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &background);
    const xcb_rectangle_t whole{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    xcb_poly_fill_rectangle(c, window, gc, 1, &whole);
    const uint32_t bar = 0xf0c020u;
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &bar);
    const int x = static_cast<int>((tick * 7u) % static_cast<unsigned>(width));
    const xcb_rectangle_t moving{
        static_cast<int16_t>(x), 0, static_cast<uint16_t>(width / 8 + 1), static_cast<uint16_t>(height)};
    xcb_poly_fill_rectangle(c, window, gc, 1, &moving);
    xcb_flush(c);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string title = argc > 1 ? argv[1] : "Kestrava Test Window";
    const int width = argc > 3 ? std::atoi(argv[2]) : 320;
    const int height = argc > 3 ? std::atoi(argv[3]) : 200;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        std::fprintf(stderr, "bad window size\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X11 display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 40, 40, static_cast<uint16_t>(width),
        static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
        XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
        static_cast<uint32_t>(title.size()), title.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 8,
        static_cast<uint32_t>(title.size()), title.data());
    const char windowClass[] = "kestrava-test-window\0KestravaTestWindow";
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof windowClass, windowClass);
    const auto pid = static_cast<uint32_t>(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    xcb_map_window(c, window);
    xcb_flush(c);

    bool shown = false;
    unsigned tick = 0;
    pollfd sources[] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const auto type = event->response_type & 0x7f;
            std::free(event);
            if (type == XCB_EXPOSE || type == XCB_MAP_NOTIFY) {
                paint(c, window, gc, width, height, tick);
                if (!shown) {
                    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
                    std::printf("%u\n", window);
                    std::fflush(stdout);
                    shown = true;
                }
            }
        }
        if (xcb_connection_has_error(c))
            break;
        if (poll(sources, 2, 30) < 0)
            break;
        if (sources[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[256];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
        if (shown)
            paint(c, window, gc, width, height, ++tick);
    }
    // Gone from the display before the program ends, so whoever waits for the program sees no window.
    xcb_destroy_window(c, window);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return 0;
}
