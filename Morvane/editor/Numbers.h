#pragma once

// Numbers at the model's boundary, checked one way by every public entry point: a number that is not
// finite is refused, and where the editor gives a range, one outside it is held to the range.

#include "model/DemoStep.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrava::numbers {

// The number, or none when it is not finite.
inline std::optional<double> finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The number held to lower...upper, or none when it is not finite.
inline std::optional<double> bounded(double value, double lower, double upper)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, lower, std::max(lower, upper));
}

// Both coordinates held to lower...upper, or none when either is not finite.
inline std::optional<QPointF> bounded(QPointF point, double lower, double upper)
{
    const std::optional<double> x = bounded(point.x(), lower, upper);
    const std::optional<double> y = bounded(point.y(), lower, upper);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

// Whether every number of a scene is finite: its length, its action's and its effects'.
bool finite(const DemoStep& step);

} // namespace kestrava::numbers
