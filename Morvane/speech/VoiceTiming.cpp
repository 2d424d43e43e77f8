/*
 * Places spoken lines on the film's timeline and adjusts step lengths so that speech and picture
 * fit. Step starts are not stored but summed from the durations, so lengthening one step moves all
 * later ones. placed() turns clip offsets into film times, which conflicts() checks for overlaps.
 * fit() only lengthens steps, while paced() sets lengths and offsets afresh from the speech, with
 * shares from pictureBudget(), and writes to the caller's clips as well as the returned script.
 */
#include "speech/VoiceTiming.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// Picture times are whole ticks of 1/600 s, so 390 ticks are 0.65 s.
constexpr double ticksPerSecond = 600;

// Durations of 2, 3 and 1 s give starts of 0, 2 and 5.
std::vector<double> startsOf(const std::vector<DemoStep>& steps)
{
    std::vector<double> starts;
    starts.reserve(steps.size());
    double time = 0;
    for (const DemoStep& step : steps) {
        starts.push_back(time);
        time += step.duration;
    }
    return starts;
}

double totalOf(const std::vector<DemoStep>& steps)
{
    double total = 0;
    for (const DemoStep& step : steps)
        total += step.duration;
    return total;
}

void setDuration(DemoStep& step, double duration)
{
    step.duration = duration;
    // A wait step holds its length twice, so both change together.
    if (auto* wait = step.action.as<StepAction::Wait>())
        wait->seconds = duration;
}

std::int64_t roundedTicks(double seconds)
{
    return static_cast<std::int64_t>(std::llround(seconds * ticksPerSecond));
}

std::int64_t wordCount(const QString& text)
{
    std::int64_t words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

// In ticks. `desired` is never below `minimum`, which pictureBudget() relies on when it shares out
// the difference.
struct PictureTime {
    std::int64_t minimum;
    std::int64_t desired;
};

PictureTime pictureTime(const DemoStep& step)
{
    PictureTime time{390, 390};
    switch (step.action.kind()) {
    case StepAction::Kind::hover:
    case StepAction::Kind::click:
    case StepAction::Kind::scroll:
        time = {480, 645};
        break;
    case StepAction::Kind::type:
        time = {600, 780};
        break;
    case StepAction::Kind::zoom:
        if (step.action.as<StepAction::Zoom>()->target)
            time = {615, 822};
        break;
    case StepAction::Kind::wait:
    case StepAction::Kind::navigate:
        break;
    }
    if (step.caption) {
        const std::int64_t words = wordCount(*step.caption);
        // A caption of 3 words asks for 700 ticks; 8 words would ask for 1350 and get the cap of
        // 1260. It can raise the desired time but not lower it.
        if (words >= 1)
            time.desired = std::max(std::min<std::int64_t>(310 + 130 * words, 1260), time.desired);
    }
    return time;
}

} // namespace

std::vector<VoiceTiming::Placed> VoiceTiming::placed(const Clips& clips, const DemoScript& script)
{
    std::vector<Placed> result;
    const std::vector<double> starts = startsOf(script.steps);
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const auto clip = clips.find(script.steps[i].id);
        if (clip == clips.end())
            continue;
        const VoiceClip& line = clip->second;
        const double placedAt = starts[i] + line.offset;
        const double start = placedAt <= 0 ? 0 : placedAt;
        // A clip moved back to end with its scene (after a tail trim) that is longer than the film up to there
        // is cut at the scene's end rather than run into the next one.
        const double sceneEnd = starts[i] + script.steps[i].duration;
        std::optional<double> end;
        // For example, a 3 s clip with offset -1 on a first scene of 2 s is held at 0 and would
        // end at 3, so it is cut at 2.
        if (line.offset < 0 && start + line.duration > sceneEnd + 0.005)
            end = sceneEnd;
        result.push_back({line, start, end});
    }
    // An offset can put a later step's line first, and conflicts() compares neighbours, so the
    // order has to be by start.
    std::stable_sort(result.begin(), result.end(), [](const Placed& a, const Placed& b) { return a.start < b.start; });
    return result;
}

std::set<QUuid> VoiceTiming::conflicts(const Clips& clips, const DemoScript& script)
{
    const std::vector<Placed> entries = placed(clips, script);
    const double total = totalOf(script.steps);
    std::set<QUuid> result;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const double limit = k + 1 < entries.size() ? entries[k + 1].start : total;
        if (limit + 0.005 < entries[k].start + entries[k].clip.duration)
            result.insert(entries[k].clip.stepID);
    }
    return result;
}

DemoScript VoiceTiming::fit(const DemoScript& script, const Clips& clips)
{
    DemoScript result = script;
    std::vector<std::size_t> voiced;
    for (std::size_t i = 0; i < result.steps.size(); ++i)
        if (clips.contains(result.steps[i].id))
            voiced.push_back(i);
    for (std::size_t v = 0; v < voiced.size(); ++v) {
        const std::size_t i = voiced[v];
        // Worked out again on each pass, because a step lengthened earlier has moved those after
        // it.
        const std::vector<double> starts = startsOf(result.steps);
        const VoiceClip& clip = clips.at(result.steps[i].id);
        const bool hasNext = v + 1 < voiced.size();
        // A line that continues in the very next step needs no pause after it. Testing `hasNext`
        // first keeps both indexes in range.
        const bool flowsOn = hasNext && voiced[v + 1] == i + 1 && clip.continuation == result.steps[i + 1].id;
        const double gap = flowsOn ? 0 : 0.15;
        const double need = starts[i] + clip.offset + clip.duration + gap;
        const double limit
            = hasNext ? starts[voiced[v + 1]] + clips.at(result.steps[voiced[v + 1]].id).offset : totalOf(result.steps);
        if (need - limit > 0.00001) {
            DemoStep& step = result.steps[i];
            // Rounds up to a tenth: a 2 s step that is 0.23 s short becomes 2.3 s. The tiny
            // subtraction keeps a sum such as 2.3000000001 from being raised to 2.4.
            setDuration(step, std::ceil((step.duration + need - limit) * 10 - 0.000001) / 10);
        }
    }
    return result;
}

DemoScript VoiceTiming::paced(const DemoScript& script, Clips& clips, bool preserveMic)
{
    DemoScript result = script;
    const std::vector<DemoStep>& steps = script.steps;
    const auto count = static_cast<std::ptrdiff_t>(steps.size());
    // Gives the step's clip only while it speaks exactly the step's narration. An index outside
    // the script, a missing clip or changed text gives null; such steps keep their length and end
    // a run.
    const auto current = [&](std::ptrdiff_t i) -> const VoiceClip* {
        if (i < 0 || i >= count)
            return nullptr;
        const DemoStep& step = steps[static_cast<std::size_t>(i)];
        const auto clip = clips.find(step.id);
        if (clip == clips.end() || !step.narration || *step.narration != clip->second.text)
            return nullptr;
        return &clip->second;
    };

    std::ptrdiff_t group = 0;
    while (group < count) {
        if (!current(group)) {
            ++group;
            continue;
        }
        // Holds copies, since the clips in the map are replaced further down.
        std::vector<VoiceClip> run{*current(group)};
        const auto runLength = [&] { return static_cast<std::ptrdiff_t>(run.size()); };
        while (group + runLength() < count) {
            const VoiceClip* next = current(group + runLength());
            if (!next || run.back().continuation != steps[static_cast<std::size_t>(group + runLength())].id)
                break;
            run.push_back(*next);
        }
        const double lead = current(group - 1) ? 0 : 0.065;
        const double tail = current(group + runLength()) ? 0.1 : 0.22;
        double spoken = lead + tail;
        for (const VoiceClip& clip : run)
            spoken += clip.duration;

        const std::vector<DemoStep> runSteps(steps.begin() + group, steps.begin() + group + runLength());
        const auto [total, budgets] = pictureBudget(runSteps, spoken);
        std::int64_t remaining = 0;
        for (const std::int64_t budget : budgets)
            remaining += budget;

        // `cursor` follows the speech and `stepStart` the picture, both in seconds from the start
        // of the run. When a picture outlasts its line, the next line begins before its own step
        // and gets a negative offset.
        double cursor = lead;
        double stepStart = 0;
        for (std::size_t k = 0; k < run.size(); ++k) {
            const auto i = static_cast<std::size_t>(group) + k;
            VoiceClip clip = run[k];
            clip.offset = cursor - stepStart;
            remaining -= budgets[k];
            cursor += clip.duration;
            // A step ends at its budget or its line's end, whichever is later, but leaves later
            // steps their budgets; the last takes the rest. From 0, a budget of 480 and speech up
            // to 540 give 540, if total - remaining allows it.
            const std::int64_t end = k + 1 == run.size()
                ? total
                : std::min(std::max(roundedTicks(stepStart) + budgets[k], roundedTicks(cursor)), total - remaining);
            const double duration = static_cast<double>(end) / ticksPerSecond - stepStart;
            setDuration(result.steps[i], duration);
            if (preserveMic) {
                const double before = steps[i].duration;
                // A step still at the length set by the last pacing keeps its older original: 4 s
                // paced to 3 and then to 2.5 still remembers 4. If it was changed to 5 in between,
                // 5 becomes the original.
                const bool keepsOriginal = clip.pace && std::abs(clip.pace->narrated - before) < 0.002;
                clip.pace = VoiceClip::Pace{keepsOriginal ? clip.pace->original : before, duration};
            } else {
                clip.pace.reset();
            }
            clips.insert_or_assign(steps[i].id, std::move(clip));
            stepStart = static_cast<double>(end) / ticksPerSecond;
        }
        group += runLength();
    }
    return result;
}

std::pair<std::int64_t, std::vector<std::int64_t>> VoiceTiming::pictureBudget(
    const std::vector<DemoStep>& run, double spoken)
{
    std::vector<PictureTime> times;
    std::int64_t minimums = 0;
    std::int64_t slacks = 0;
    for (const DemoStep& step : run) {
        times.push_back(pictureTime(step));
        minimums += times.back().minimum;
        slacks += times.back().desired - times.back().minimum;
    }
    const auto total = std::max(static_cast<std::int64_t>(std::ceil(spoken * ticksPerSecond)), minimums);
    const std::int64_t spare = total - minimums;
    const std::int64_t share = std::max<std::int64_t>(slacks, 1);
    // Steps get their minimum plus an equal fraction of their slack. Minimums of 480 and 390 with
    // slacks of 165 and 0, and 1.5 s of speech, give a total of 900, a spare of 30 and budgets of
    // 510 and 390. Division rounds down, so the budgets never exceed the total; `share` is at
    // least 1 to avoid dividing by zero.
    const std::int64_t d = std::min(share, spare);
    std::vector<std::int64_t> budgets;
    for (const PictureTime& time : times)
        budgets.push_back(time.minimum + (time.desired - time.minimum) * d / share);
    return {total, budgets};
}

} // namespace kestrava
