#pragma once

#include <algorithm>
#include <cmath>

namespace kestrava {

// `value` limited to lower...upper; a value that is not finite reads as the lower bound.
inline double clampFinite(double value, double lower, double upper)
{
    if (!std::isfinite(value))
        return lower;
    return std::clamp(value, lower, upper);
}

} // namespace kestrava
