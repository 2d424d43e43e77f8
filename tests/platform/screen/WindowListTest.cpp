/*
 * Opens X11 windows and checks how the code under test lists them, takes their thumbnails and
 * reports a missing display. Windows creates raw windows with chosen properties on a connection of
 * its own, while test::TestWindow supplies one with a process to compare. The tests need a display
 * and skip without one, except the last, which changes DISPLAY itself.
 */
#include "platform/screen/WindowList.h"

#include "support/TestWindow.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace kestrava;

namespace {

// Windows made on a connection of the test's own, standing in for another application's.
class Windows {
public:
    // A null name makes xcb take the display from DISPLAY, so the tests check the variable before
    // they create this object.
    Windows()
        : c_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    // The server destroys a connection's windows when it closes, so no test leaves windows behind
    // for the next.
    ~Windows() { xcb_disconnect(c_); }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // className holds the raw bytes of WM_CLASS: the instance name and the class name, each ended
    // by a zero byte. With ours set, the window carries this process's id, as the program's own
    // windows would.
    xcb_window_t make(int x, int y, int width, int height, const std::string& title, const std::string& className,
        bool mapped = true, bool ours = false)
    {
        const xcb_window_t id = xcb_generate_id(c_);
        const uint32_t background = 0x3366cc;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id, root_, static_cast<int16_t>(x), static_cast<int16_t>(y),
            static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
            XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &background);
        // An empty title leaves WM_NAME unset instead of storing an empty one.
        if (!title.empty())
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                static_cast<uint32_t>(title.size()), title.data());
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
            static_cast<uint32_t>(className.size()), className.data());
        if (ours) {
            const char* name = "_NET_WM_PID";
            // The 0 asks the server to create the atom if it does not exist yet, so this works
            // without a window manager.
            auto* reply = xcb_intern_atom_reply(
                c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
            const auto pid = static_cast<uint32_t>(getpid());
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, reply->atom, XCB_ATOM_CARDINAL, 32, 1, &pid);
            std::free(reply);
        }
        if (mapped)
            xcb_map_window(c_, id);
        sync();
        return id;
    }

    // The reply itself does not matter. It arrives only after the server has handled the earlier
    // requests on this connection, so the code under test, on another connection, finds the window
    // complete.
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

} // namespace

TEST(WindowList, ListsOtherApplicationsShownTitledWindowsFrontFirst)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X11 display";
    Windows windows;
    // The length is given because a string built from the literal alone would stop at the first
    // zero byte: 5 + 1 for "notes" and 9 + 1 for "Notes App" make 16.
    const xcb_window_t editor = windows.make(10, 20, 640, 480, "Notes - Editor", std::string("notes\0Notes App\0", 16));
    // This window and the next two each miss one condition for being listed: being mapped, having
    // a title, and belonging to another process.
    windows.make(0, 0, 100, 100, "Hidden", std::string("h\0H\0", 4), false);
    windows.make(0, 0, 100, 100, "", std::string("u\0U\0", 4));
    windows.make(0, 0, 100, 100, "Ours", std::string("k\0K\0", 4), true, true);
    // Only the instance name is given here, so the application name has to fall back to it.
    const xcb_window_t viewer = windows.make(300, 200, 800, 600, "Photo", std::string("viewer\0", 7));

    const auto list = listDesktopWindows();
    // The exact count needs a display on which no other application shows a titled window.
    ASSERT_EQ(list.size(), 2u);
    // The window mapped last lies on top and so comes first.
    EXPECT_EQ(list[0].id, viewer);
    EXPECT_EQ(list[0].title, QStringLiteral("Photo"));
    EXPECT_EQ(list[0].application, QStringLiteral("viewer"));
    EXPECT_EQ(list[0].frame, QRect(300, 200, 800, 600));
    EXPECT_EQ(list[1].id, editor);
    EXPECT_EQ(list[1].title, QStringLiteral("Notes - Editor"));
    EXPECT_EQ(list[1].application, QStringLiteral("Notes App"));
    EXPECT_EQ(list[1].frame, QRect(10, 20, 640, 480));
}

TEST(WindowList, ThumbnailShowsTheWindowEvenWhenCovered)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X11 display";
    Windows windows;
    const xcb_window_t id = windows.make(100, 50, 320, 240, "Target", std::string("t\0T\0", 4));
    windows.make(150, 80, 100, 100, "Cover", std::string("c\0C\0", 4));
    const QImage picture = windowThumbnail(id, QSize(320, 240));
    ASSERT_EQ(picture.size(), QSize(320, 240));
    // The mask drops the alpha byte and leaves the background colour that make() sets.
    EXPECT_EQ(picture.pixel(10, 10) & 0xffffff, 0x3366ccu);
    EXPECT_EQ(picture.pixel(100, 60) & 0xffffff, 0x3366ccu); // under the covering window
}

TEST(WindowList, NamesTheOwningProcessAndTakesAThumbnail)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X11 display";
    test::TestWindow other(QStringLiteral("Quarterly Report"), QSize(400, 200));
    ASSERT_NE(other.id(), 0u);

    const auto list = listDesktopWindows();
    // Looked up by id, so other windows on the display do not disturb this test.
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& w) { return w.id == other.id(); });
    ASSERT_NE(found, list.end());
    EXPECT_EQ(found->title, QStringLiteral("Quarterly Report"));
    EXPECT_EQ(found->application, QStringLiteral("KestravaTestWindow"));
    EXPECT_EQ(found->pid, other.pid());
    EXPECT_EQ(found->frame.size(), QSize(400, 200));

    const QImage thumbnail = windowThumbnail(other.id(), QSize(160, 100));
    // The size asked for is a limit and the shape is kept: 400 x 200 into 160 x 100 scales by the
    // smaller of 0.4 and 0.5, giving 160 x 80.
    EXPECT_EQ(thumbnail.size(), QSize(160, 80));
    EXPECT_TRUE(windowThumbnail(0x7fffffff, QSize(160, 100)).isNull());
}

TEST(WindowList, WithoutADisplayCaptureIsUnavailable)
{
    // Kept to be put back at the end, since the other tests in this process read the variable too.
    const QByteArray display = qgetenv("DISPLAY");
    const QString sentence = QStringLiteral("Recording a window needs an X11 display, and this session has none.");
    qunsetenv("DISPLAY");
    EXPECT_EQ(windowCaptureUnavailable(), sentence);
    EXPECT_TRUE(listDesktopWindows().empty());
    // The variable is set but names a display where no server is expected, so looking only at
    // whether it is set would not be enough.
    qputenv("DISPLAY", ":4711");
    EXPECT_EQ(windowCaptureUnavailable(), sentence);
    qputenv("DISPLAY", display);
    if (!display.isEmpty()) {
        EXPECT_EQ(windowCaptureUnavailable(), std::nullopt);
    }
}
