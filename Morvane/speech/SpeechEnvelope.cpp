/*
 * Measures loudness in short windows once, on construction, and answers two questions from it:
 * where near a given time to cut, and which parts of a range to keep. Both work on whole windows
 * and get back to frames by multiplying by the hop; kept() judges each window against a threshold
 * set from the loudest one.
 */
#include "speech/SpeechEnvelope.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

namespace kestrava {

SpeechEnvelope::SpeechEnvelope(std::span<const float> samples, double sampleRate)
    : hop(static_cast<std::int64_t>(sampleRate / 200))
    , rate(sampleRate)
{
    assert(hop > 0);
    const auto frames = static_cast<std::int64_t>(samples.size());
    float peak = 0;
    for (std::int64_t start = 0; start < frames; start += hop) {
        const std::int64_t end = std::min(start + hop, frames);
        float sum = 0;
        for (std::int64_t i = start; i < end; ++i)
            sum += samples[static_cast<std::size_t>(i)] * samples[static_cast<std::size_t>(i)];
        const float level = std::sqrt(sum / static_cast<float>(end - start));
        levels.push_back(level);
        peak = std::max(peak, level);
    }
    // Scales with the recording within limits: a peak of 0.2 gives 0.0016, a peak of 1 is capped
    // at 0.0035, and near silence gets the 0.00015 floor.
    threshold = std::max(0.00015F, std::min(peak * 0.008F, 0.0035F));
}

std::int64_t SpeechEnvelope::boundary(double time, double radius) const
{
    const auto centre = static_cast<std::int64_t>(std::llround(time * rate / static_cast<double>(hop)));
    const std::int64_t windowRadius
        = std::max<std::int64_t>(static_cast<std::int64_t>(radius * rate / static_cast<double>(hop)), 1);
    const auto count = static_cast<std::int64_t>(levels.size());
    std::optional<std::int64_t> best;
    float bestScore = 0;
    for (std::int64_t k = std::max<std::int64_t>(0, centre - windowRadius);
         k < std::min(centre + windowRadius + 1, count); ++k) {
        const float distance = static_cast<float>(std::abs(k - centre)) / static_cast<float>(windowRadius);
        // Distance costs up to 0.009 at the edge of the radius, so a window there beats the centre
        // only if it is quieter by more than that. On a tie the earlier window stays.
        const float score = levels[static_cast<std::size_t>(k)] + distance * 0.009F;
        if (!best || score < bestScore) {
            best = k;
            bestScore = score;
        }
    }
    return best.value_or(centre) * hop;
}

std::vector<SpeechEnvelope::Range> SpeechEnvelope::kept(Range range, double head, double tail) const
{
    const auto [lower, upper] = range;
    const std::int64_t firstWindow = lower / hop;
    const std::int64_t endWindow = std::min((upper + hop - 1) / hop, static_cast<std::int64_t>(levels.size()));
    if (firstWindow >= endWindow)
        return {range};
    const auto loud = [&](std::int64_t k) { return levels[static_cast<std::size_t>(k)] > threshold; };
    std::optional<std::int64_t> firstLoud;
    std::int64_t lastLoud = 0;
    for (std::int64_t k = firstWindow; k < endWindow; ++k)
        if (loud(k)) {
            if (!firstLoud)
                firstLoud = k;
            lastLoud = k;
        }
    // A range without speech is kept whole rather than returned empty.
    if (!firstLoud)
        return {range};

    std::int64_t begin = std::max(lower, *firstLoud * hop - static_cast<std::int64_t>(head * rate));
    const std::int64_t stop = std::min((lastLoud + 1) * hop + static_cast<std::int64_t>(tail * rate), upper);
    const auto keep = static_cast<std::int64_t>(rate * 0.12);
    std::vector<Range> result;
    for (std::int64_t i = *firstLoud; i <= lastLoud;) {
        if (loud(i)) {
            ++i;
            continue;
        }
        std::int64_t j = i + 1;
        while (j < lastLoud && !loud(j))
            ++j;
        // At 44100 Hz a window is 220 frames, so 81 quiet windows (17820) exceed 17640 and 80
        // don't. Each side keeps 0.12 s, and the two can't overlap because the pause is longer
        // than 0.4 s.
        if (static_cast<double>((j - i) * hop) > rate * 0.4) {
            result.emplace_back(begin, i * hop + keep);
            begin = j * hop - keep;
        }
        i = j;
    }
    result.emplace_back(begin, stop);
    return result;
}

} // namespace kestrava
