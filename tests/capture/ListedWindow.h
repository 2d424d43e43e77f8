#pragma once

#include "platform/screen/WindowList.h"

#include <cstdint>
#include <optional>

namespace kestrava::test {

// The window as the window list shows it; nothing when it is not listed.
inline std::optional<DesktopWindow> listedWindow(uint32_t id)
{
    for (const DesktopWindow& window : listDesktopWindows()) {
        if (window.id == id)
            return window;
    }
    return std::nullopt;
}

} // namespace kestrava::test
