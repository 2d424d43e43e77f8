#pragma once

#include <algorithm>
#include <cmath>

namespace kestrava {

// x limited to [0, 1].
inline double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// Perlin's quintic ease x³(x(6x − 15) + 10) of x clamped to [0, 1].
inline double smootherstep(double x)
{
    const double c = clamp01(x);
    return c * c * c * (c * (c * 6 - 15) + 10);
}

// Critically damped step response 1 − (1 + ωΔ)e^(−ωΔ); 0 for Δ ≤ 0.
inline double spring(double omega, double delta)
{
    if (delta <= 0)
        return 0;
    const double x = omega * delta;
    return 1 - (1 + x) * std::exp(-x);
}

// Entrance ease 1 − (1 − x)³ of x clamped to [0, 1].
inline double easeOutCubic(double x)
{
    const double c = 1 - clamp01(x);
    return 1 - c * c * c;
}

} // namespace kestrava
