#include "panels/script/ScrollDistance.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kestrava {

std::optional<double> ScrollDistance::read(const QString& text)
{
    std::string bytes = text.toStdString();
    // A plus sign is a sign; from_chars alone takes only the minus.
    if (bytes.size() > 1 && bytes[0] == '+' && bytes[1] != '-' && bytes[1] != '+')
        bytes.erase(0, 1);
    double value = 0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.data(), end, value);
    if (bytes.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    if (!std::isfinite(value) || std::abs(value) >= limit)
        return std::nullopt;
    return value;
}

QString ScrollDistance::text(double distance)
{
    if (!std::isfinite(distance))
        return {};
    const double whole = std::trunc(distance);
    return whole == 0 ? QStringLiteral("0") : QString::number(whole, 'f', 0);
}

QString ScrollDistance::shown(const QString& typed, bool focused, double stored)
{
    if (!focused)
        return text(stored);
    const std::optional<double> value = read(typed);
    if (value && *value != stored)
        return text(stored);
    return typed;
}

} // namespace kestrava
