#pragma once

#include "platform/screen/WindowList.h"
#include "support/TestWindow.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace kestrava::test {

// Another application's window with what XTest makes a user do to it: move the pointer, click, give it the
// focus, move it.
class DesktopTestWindow {
public:
    DesktopTestWindow(const QString& title, QSize size);
    ~DesktopTestWindow();
    DesktopTestWindow(const DesktopTestWindow&) = delete;
    DesktopTestWindow& operator=(const DesktopTestWindow&) = delete;

    uint32_t id() const { return window_.id(); }
    // The window as the window list shows it; nothing when it is not listed.
    std::optional<DesktopWindow> listed() const;

    void movePointer(int x, int y);
    void click();
    void focus();
    void moveTo(int x, int y);
    // Ends the program, which takes its window away.
    void close() { window_.kill(); }

private:
    void sync();

    TestWindow window_;
    xcb_connection_t* c_ = nullptr;
    uint32_t root_ = 0;
};

} // namespace kestrava::test
