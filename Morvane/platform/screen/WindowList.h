#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

namespace kestrava {

// A top-level window of another application on the X11 display.
struct DesktopWindow {
    uint32_t id = 0;
    QString title;
    // The owning application's name (the class of its windows).
    QString application;
    QRect frame;
};

// The shown top-level windows of other applications on the display named by DISPLAY, front to back: those the
// window manager lists, or without a window manager the shown children of the root window. This process's
// windows and windows without a title are left out. Empty when there is no X11 display.
std::vector<DesktopWindow> listDesktopWindows();

} // namespace kestrava
