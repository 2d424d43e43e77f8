#include "capture/MicPacing.h"

#include "base/Cancelled.h"
#include "base/Worker.h"
#include "platform/media/AudioReader.h"

#include <algorithm>
#include <cmath>

namespace kestrava {
namespace {

constexpr double windowSeconds = 0.01;
constexpr int windowsPerRead = 80;
constexpr double leadIn = 0.16; // kept before a sound or a word
constexpr double tail = 0.19; // kept after it
constexpr double bridge = 0.38; // gaps shorter than this are kept
constexpr double shortScene = 0.72;
constexpr double edgeSnap = 0.32;
constexpr double keepLeadIn = 0.14;
constexpr double clickBefore = 0.3;
constexpr double clickAfter = 0.5;
constexpr double paceTolerance = 0.002;
constexpr double minRemoved = 0.15;
constexpr double minEffect = 0.001;
constexpr double minRegion = 0.01;

using Range = MicPacing::Range;

// One level per window: the largest root-mean-square of the channels, in single
// precision.
void appendLevels(std::vector<float>& levels, const PcmBuffer& block, int64_t window)
{
    const int64_t frames = block.frames();
    for (int64_t from = 0; from < frames; from += window) {
        const int64_t count = std::min(window, frames - from);
        float level = 0;
        for (int channel = 0; channel < block.channels; ++channel) {
            float sum = 0;
            for (int64_t frame = from; frame < from + count; ++frame) {
                const float value = block.sample(frame, channel);
                sum += value * value;
            }
            level = std::max(level, std::sqrt(sum / float(count)));
        }
        levels.push_back(level);
    }
}

float threshold(std::vector<float> levels)
{
    std::sort(levels.begin(), levels.end());
    const size_t n = levels.size();
    const float lo = levels[n / 8];
    const float hi = levels[99 * n / 100];
    return std::max(0.00055f, std::min({0.009f, 0.065f * hi, std::max(0.011f * hi, 2.8f * lo)}));
}

// Kept seconds before `time` on the timeline that `kept` covers.
double keptBefore(const std::vector<Range>& kept, double time)
{
    double total = 0;
    for (const Range& range : kept) {
        if (range.lower < time)
            total += std::min(range.upper, time) - range.lower;
    }
    return total;
}

double total(const std::vector<Range>& ranges)
{
    double sum = 0;
    for (const Range& range : ranges)
        sum += range.upper - range.lower;
    return sum;
}

// The audible spans as ranges on the scene's own timeline.
std::vector<Range> onScene(const SourceRange& scene, const std::vector<Range>& audible)
{
    std::vector<Range> ranges;
    double at = 0;
    for (const SourceRange& piece : scene.pieces()) {
        const double h = piece.start;
        const double g = piece.length;
        const double scale = piece.duration / g;
        for (const Range& span : audible) {
            if (h < span.upper && span.lower < h + g)
                ranges.push_back(
                    {at + scale * std::max(span.lower - h, 0.0), at + scale * (std::min(h + g, span.upper) - h)});
        }
        at += piece.duration;
    }
    return ranges;
}

std::vector<InteractionEvent> retimedSamples(
    const std::vector<InteractionEvent>& events, const std::vector<Range>& kept)
{
    std::vector<InteractionEvent> samples;
    size_t next = 0;
    double at = 0;
    for (const Range& range : kept) {
        const InteractionEvent* skipped = nullptr;
        while (next < events.size() && events[next].timestamp < range.lower)
            skipped = &events[next++];
        // The pointer stays where it was rather than jumping over the cut.
        if (skipped && (next == events.size() || events[next].timestamp > range.lower))
            samples.push_back(InteractionEvent{at, skipped->cursorPoint, false, std::nullopt});
        for (; next < events.size() && events[next].timestamp < range.upper; ++next) {
            InteractionEvent sample = events[next];
            sample.timestamp = at + sample.timestamp - range.lower;
            samples.push_back(sample);
        }
        at += range.upper - range.lower;
    }
    return samples;
}

} // namespace

std::vector<Range> MicPacing::joined(std::vector<Range> ranges, double gap)
{
    std::stable_sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.lower < b.lower; });
    std::vector<Range> result;
    for (const Range& range : ranges) {
        if (!result.empty() && range.lower <= result.back().upper + gap)
            result.back().upper = std::max(result.back().upper, range.upper);
        else
            result.push_back(range);
    }
    return result;
}

std::vector<Range> MicPacing::audible(const MicrophoneTake& take, std::stop_token token)
{
    AudioReader reader(take.url.toLocalFile());
    const AudioFormat format = reader.format();
    if (format.sampleRate <= 0 || format.channels <= 0)
        throw MicrophoneTake::Issue(MicrophoneTake::Issue::Case::unreadable);
    const double rate = format.sampleRate;
    const int64_t window = std::max<int64_t>(1, std::llround(rate * windowSeconds));
    std::vector<float> levels;
    while (!reader.finished()) {
        throwIfCancelled(token);
        const PcmBuffer block = reader.read(window * windowsPerRead);
        if (block.frames() == 0)
            break;
        appendLevels(levels, block, window);
    }
    if (levels.empty())
        return {};

    const float limit = threshold(levels);
    std::vector<Range> spans;
    for (const VoiceWord& word : take.words)
        spans.push_back({take.offset + word.start - leadIn, take.offset + word.end + tail});
    const double windowLength = double(window) / rate;
    for (size_t i = 0; i < levels.size();) {
        if (!(levels[i] > limit)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < levels.size() && levels[j] > limit)
            ++j;
        spans.push_back(
            {take.offset + double(i) * windowLength - leadIn, take.offset + double(j) * windowLength + tail});
        i = j;
    }
    return joined(std::move(spans), bridge);
}

std::vector<Range> MicPacing::intervals(const std::vector<Range>& ranges, double duration)
{
    if (duration <= shortScene || ranges.empty())
        return {{0, duration}};
    std::vector<Range> kept = joined(ranges, bridge);
    for (Range& range : kept) {
        if (range.lower < edgeSnap)
            range.lower = 0;
        if (duration - range.upper < edgeSnap)
            range.upper = duration;
    }
    if (total(kept) >= shortScene)
        return kept;
    const double from = std::max(std::min(kept.front().lower - keepLeadIn, duration - shortScene), 0.0);
    kept.push_back({from, from + shortScene});
    return joined(std::move(kept), bridge);
}

std::optional<MicPacing::Edit> MicPacing::shortened(const ProjectFile& project, std::stop_token token)
{
    if (!project.recording || !project.recording->microphone)
        return std::nullopt;
    const Recording& recording = *project.recording;
    const std::vector<Range> sound = audible(*recording.microphone, token);
    if (sound.empty())
        return std::nullopt;

    Edit edit{project.script, recording, {}, project.voice};
    const std::vector<double> starts = project.script.startTimes();
    std::vector<SourceRange> slices;
    std::vector<Range> keptOnTimeline; // old script time
    double oldTotal = 0;
    double newTotal = 0;
    for (size_t i = 0; i < edit.script.steps.size(); ++i) {
        throwIfCancelled(token);
        DemoStep& step = edit.script.steps[i];
        const double start = starts[i];
        const double length = step.duration;
        const auto scene = recording.sceneRange(int(i), project.script);
        if (!scene)
            throw MicrophoneTake::Issue(MicrophoneTake::Issue::Case::invalid);

        std::vector<Range> wanted = onScene(*scene, sound);
        for (const InteractionEvent& event : recording.events) {
            const double t = event.timestamp;
            if (event.clicked && start - clickAfter < t && t < start + length + clickBefore)
                wanted.push_back({std::max(t - start - clickBefore, 0.0), std::min(t - start + clickAfter, length)});
        }
        const std::vector<Range> kept = intervals(wanted, length);
        std::vector<SourceRange::Interval> keep;
        for (const Range& range : kept)
            keep.push_back({range.lower, range.upper});
        const auto restricted = scene->keeping(keep);
        if (!restricted)
            throw MicrophoneTake::Issue(MicrophoneTake::Issue::Case::invalid);
        const double newLength = restricted->duration;
        slices.push_back(*restricted);
        for (const Range& range : kept)
            keptOnTimeline.push_back({start + range.lower, start + range.upper});

        if (const auto clip = edit.voice.find(step.id); clip != edit.voice.end() && clip->second.pace
            && std::abs(clip->second.pace->original - length) <= paceTolerance)
            clip->second.pace->original = newLength;

        step.duration = newLength;
        if (auto* wait = step.action.as<StepAction::Wait>())
            wait->seconds = newLength;

        std::vector<StepEffect> effects;
        for (StepEffect effect : step.effects) {
            const double p = keptBefore(kept, length * effect.start);
            const double q = keptBefore(kept, length * effect.end);
            if (!(q / newLength - p / newLength > minEffect))
                continue;
            effect.start = std::min(std::max(p / newLength, 0.0), 0.9);
            effect.end = std::min(std::max(q / newLength, effect.start + 0.1), 1.0);
            effects.push_back(effect);
        }
        step.effects = std::move(effects);
        oldTotal += length;
        newTotal += newLength;
    }
    // A small margin keeps float sums from tipping a removal of exactly the limit
    // over it.
    if (oldTotal - newTotal <= minRemoved + 1e-9)
        return std::nullopt;

    for (ZoomRegion region : project.regions) {
        const double from = keptBefore(keptOnTimeline, region.start);
        const double to = std::min(keptBefore(keptOnTimeline, region.end), newTotal);
        if (!(to - from > minRegion))
            continue;
        region.start = from;
        region.end = to;
        edit.regions.push_back(region);
    }
    edit.take.events = retimedSamples(recording.events, keptOnTimeline);
    edit.take.slices = std::move(slices);
    edit.take.duration = newTotal;
    return edit;
}

QCoro::Task<std::optional<MicPacing::Edit>> MicPacing::shorten(ProjectFile project, std::stop_token token)
{
    auto work = [project = std::move(project)](std::stop_token stop) { return shortened(project, stop); };
    std::optional<Edit> edit = co_await onWorker(token, std::move(work));
    co_return edit;
}

} // namespace kestrava
