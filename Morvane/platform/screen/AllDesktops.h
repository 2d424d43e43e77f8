#pragma once

#include <cstdint>
#include <optional>

namespace kestrava {

// Keeps a top-level window of this application on every virtual desktop of an X11 session (_NET_WM_DESKTOP
// 0xFFFFFFFF), as a property before it is mapped and as a request to the window manager after. Does nothing
// without an X11 display.
void showOnAllDesktops(uintptr_t windowID);

// The desktop a window is on, as its _NET_WM_DESKTOP property says; none without one.
std::optional<uint32_t> windowDesktop(uintptr_t windowID);

} // namespace kestrava
