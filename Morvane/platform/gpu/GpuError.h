#pragma once

#include <stdexcept>
#include <string>

namespace kestrava {

// A failure of the GPU layer. `what()` carries the driver's or the compiler's own text.
class GpuError : public std::runtime_error {
public:
    enum class Kind {
        // No display, no OpenGL 4.3 context or no compute support.
        unavailable,
        // The kernel source did not compile or link.
        compile,
        // A texture or buffer could not be made.
        memory,
        // The driver reported an error while running a kernel.
        failed,
    };

    GpuError(Kind kind, const std::string& message)
        : std::runtime_error(message)
        , m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace kestrava
