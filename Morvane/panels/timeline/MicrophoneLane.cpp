/*
 * Turns a microphone take into timeline boxes and each box into waveform bars. The boxes carry the
 * take's portions in output time; the bars walk those portions to map an output moment back to a
 * range of peak bins. Nothing is kept between calls, so a caller must pass the same take's peaks
 * and duration.
 */
#include "panels/timeline/MicrophoneLane.h"

#include "shell/kit/WaveformBars.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// The whole part of `value` within `lower` … `upper`; a value that is not a number reads `lower`.
long long wholeWithin(double value, long long lower, long long upper)
{
    // The negated test also catches NaN, which would be undefined to cast to an integer.
    if (!(value >= double(lower)))
        return lower;
    if (value >= double(upper))
        return upper;
    return static_cast<long long>(value);
}

} // namespace

int MicrophoneLane::bins(double takeDuration)
{
    // 10 seconds give 480 bins, 3 seconds are raised from 144 to 256, and from 1250 seconds on the
    // count stays at 60,000.
    return int(wholeWithin(takeDuration * 48, fewestBins, mostBins));
}

std::vector<MicrophoneLane::Box> MicrophoneLane::boxes(
    const Recording& take, const MicrophoneTake& mic, const DemoScript& script, double scale)
{
    std::vector<Box> result;
    const std::vector<double> starts = script.startTimes();
    for (std::size_t i = 0; i < script.steps.size() && i < starts.size(); ++i) {
        const std::optional<SourceRange> range = take.sceneRange(int(i), script);
        if (!range)
            continue;
        std::vector<MicrophoneTake::Portion> portions = mic.portions(*range, starts[i]);
        if (portions.empty())
            continue;
        Box box;
        box.first = portions.front().destination;
        // Portions at 2 s lasting 3 s and at 5 s lasting 1 s give a first of 2 and an extent of 4.
        box.extent = portions.back().destination + portions.back().source.duration - box.first;
        // Leaves 3 points free before the next box: 2 seconds at 50 points each are 97 wide.
        box.width = std::max(box.extent * scale - 3, 1.0);
        box.x = box.first * scale;
        box.text = mic.text(*range, script.steps[i].id);
        box.portions = std::move(portions);
        result.push_back(std::move(box));
    }
    return result;
}

QPainterPath MicrophoneLane::bars(const Box& box, const std::vector<float>& peaks, double takeDuration, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    if (peaks.empty() || !(w > 0) || !(takeDuration > 0) || box.portions.empty() || !std::isfinite(w))
        return {};
    const double count = double(peaks.size());
    const WaveformBars::Spacing across = WaveformBars::spacing(w);
    const long long bars = across.count;
    std::vector<QRectF> rects;
    rects.reserve(std::size_t(bars));
    std::size_t at = 0;
    for (long long j = 0; j < bars; ++j) {
        const double t = box.first + box.extent * double(j) / double(bars);
        // The index only moves forward, which relies on portions sorted by destination.
        while (at + 1 < box.portions.size() && box.portions[at + 1].destination <= t)
            ++at;
        const MicrophoneTake::Portion& portion = box.portions[at];
        float peak = 0;
        if (portion.source.duration > 0) {
            // Peak bins per output second: 4 source seconds played in 2, with 480 bins over a
            // 10-second take, give 96.
            const double rate = portion.source.length / portion.source.duration * count / takeDuration;
            const double a = (t - portion.destination) * rate + portion.source.start / takeDuration * count;
            const double b = a + box.extent / double(bars) * rate;
            const long long last = (long long)peaks.size() - 1;
            const long long k = wholeWithin(a, 0, last);
            // Covers at least one bin even when a bar spans less: a = 5.0 and b = 5.3 read bin 5
            // alone.
            const long long e = std::min(std::max(wholeWithin(b, 0, last + 1), k + 1), last + 1);
            for (long long i = k; i < e; ++i)
                peak = std::max(peak, peaks[std::size_t(i)]);
        }
        const double height = std::max(h * double(peak), 1.4);
        rects.emplace_back(across.step * double(j), (h - height) / 2, WaveformBars::barWidth, height);
    }
    return WaveformBars::path(rects);
}

} // namespace kestrava
