#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrava {

// A top-level window of another application on the X11 display.
struct DesktopWindow {
    uint32_t id = 0;
    QString title;
    // The owning application's name (the class of its windows).
    QString application;
    // Where the window's content is on the screen, in root-window pixels.
    QRect frame;
    // The owning process (_NET_WM_PID), when the window names it.
    std::optional<uint32_t> pid;
};

// The shown top-level windows of other applications on the display named by DISPLAY, front to back: those the
// window manager lists, or without a window manager the shown children of the root window. This process's
// windows and windows without a title are left out. Empty when there is no X11 display.
std::vector<DesktopWindow> listDesktopWindows();

// A picture of the window's content scaled to fit within `bound`, keeping its shape; null when it cannot be
// taken.
QImage windowThumbnail(uint32_t window, QSize bound);

// Why windows cannot be recorded in this session (no X11 display, for instance a Wayland session without
// XWayland), or nothing when they can.
std::optional<QString> windowCaptureUnavailable();

} // namespace kestrava
