#pragma once

#include "platform/screen/WindowList.h"

#include <QProcess>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace kestrava::test {

// A window of another process on the X11 display (the test-window program), with what XTest makes a user do
// to it: move the pointer, click, give it the focus, move it.
class DesktopTestWindow {
public:
    DesktopTestWindow(const QString& title, QSize size);
    ~DesktopTestWindow();
    DesktopTestWindow(const DesktopTestWindow&) = delete;
    DesktopTestWindow& operator=(const DesktopTestWindow&) = delete;

    uint32_t id() const { return id_; }
    // The window as the window list shows it; nothing when it is not listed.
    std::optional<DesktopWindow> listed() const;

    void movePointer(int x, int y);
    void click();
    void focus();
    void moveTo(int x, int y);
    // Ends the program, which closes its window.
    void close();

private:
    void sync();

    QProcess process_;
    uint32_t id_ = 0;
    xcb_connection_t* c_ = nullptr;
    uint32_t root_ = 0;
};

} // namespace kestrava::test
