#include "panels/timeline/RulerMarks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrava {

namespace {

constexpr double labelGap = 8;
constexpr double labelOffset = 6;
constexpr double leftLabelOffset = 4;

} // namespace

int RulerMarks::majorEvery(double scale)
{
    if (scale >= 70)
        return 1;
    if (scale >= 34)
        return 2;
    return 5;
}

QString RulerMarks::label(int second)
{
    return QStringLiteral("%1:%2").arg(second / 60, 2, 10, QLatin1Char('0')).arg(second % 60, 2, 10, QLatin1Char('0'));
}

std::vector<RulerMark> RulerMarks::of(
    double duration, double scale, double width, const std::function<double(const QString&)>& measure)
{
    std::vector<RulerMark> marks;
    if (!(duration >= 0) || !std::isfinite(duration) || !(scale > 0))
        return marks;
    const int every = majorEvery(scale);
    // Ten days of seconds is far past any video; the bound keeps the conversion defined.
    const int last = static_cast<int>(std::floor(std::min(duration, 864000.0)));
    double end = -std::numeric_limits<double>::infinity();
    marks.reserve(static_cast<std::size_t>(last) + 1);
    for (int second = 0; second <= last; ++second) {
        RulerMark mark{second, second * scale, second % every == 0, {}, 0};
        if (mark.major) {
            const QString text = label(second);
            const double w = measure(text);
            const double leading = mark.x + labelOffset;
            if (leading + w <= width && leading >= end + labelGap) {
                mark.label = text;
                mark.labelX = leading;
                end = leading + w;
            } else if (leading >= end + labelGap && end + labelGap <= mark.x - leftLabelOffset - w) {
                mark.label = text;
                mark.labelX = mark.x - leftLabelOffset - w;
            }
        }
        marks.push_back(std::move(mark));
    }
    return marks;
}

} // namespace kestrava
