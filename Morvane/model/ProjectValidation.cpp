/*
 * Checks that a timeline's parts agree with each other before it is written or used. validate()
 * first gathers the step ids and the summed step duration, then measures lines, regions, position,
 * microphone and recording against them. Each rule goes through require(), which throws at the
 * first failure, so the order of the checks decides which Issue the caller sees. Later checks also
 * rely on earlier ones having passed.
 */
#include "base/AppInfo.h"
#include "base/Text.h"
#include "model/ProjectSetup.h"
#include "model/ProjectTimeline.h"

#include <cmath>
#include <set>

namespace kestrava {

namespace {

using Issue = ProjectFile::Issue;

// Both ends are included. NaN fails both comparisons, so a range check also rejects it.
bool within(double value, double low, double high)
{
    return value >= low && value <= high;
}

void require(bool condition, Issue::Case failure)
{
    if (!condition)
        throw Issue(failure);
}

// The name a capture source gets from a window or page title.
QString captureName(const QString& title)
{
    QString text = title;
    text.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char(':'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList pieces;
    QString piece;
    // Runs of whitespace end up as single spaces, and none stay at the ends: "Docs: Home / Intro"
    // becomes "Docs Home Intro".
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!piece.isEmpty())
                pieces.push_back(std::exchange(piece, {}));
        } else {
            piece.push_back(c);
        }
    }
    if (!piece.isEmpty())
        pieces.push_back(piece);
    const QString collapsed = pieces.join(QLatin1Char(' '));
    if (collapsed.isEmpty())
        return QStringLiteral("Walkthrough");
    // Cutting at 96 graphemes can leave a space at the end, hence the second trim.
    return text::trimmed(text::truncatedToGraphemes(collapsed, 96));
}

} // namespace

void ProjectFile::Timeline::validate() const
{
    const auto& steps = script.steps;
    std::set<QUuid> stepSet;
    double total = 0;
    for (const DemoStep& step : steps) {
        stepSet.insert(step.id);
        // The sum is taken before the durations are checked, but it is not used until the step
        // loop below has accepted each of them.
        total += step.duration;
    }

    if (const auto& capture = script.capture) {
        // A stored name must already be in its final form, so running it through captureName()
        // again must change nothing. A name with two spaces in a row fails.
        require(capture->name == captureName(capture->name) && !steps.empty() && recording.has_value(),
            Issue::Case::invalidData);
        for (const DemoStep& step : steps)
            require(step.action.is<StepAction::Wait>(), Issue::Case::invalidData);
    }

    if (settings.film)
        require(settings.film->valid(), Issue::Case::invalidData);

    // The set drops repeated ids, so three steps of which two share an id give a set of two and
    // fail.
    require(steps.size() <= 1000 && stepSet.size() == steps.size(), Issue::Case::invalidData);
    for (const DemoStep& step : steps) {
        require(within(step.duration, 0.5, 3600) && step.effects.size() <= 4, Issue::Case::invalidData);
        std::set<QUuid> effects;
        for (const StepEffect& effect : step.effects)
            require(effects.insert(effect.id).second, Issue::Case::invalidData);
    }

    // The playhead may pass the end by a small margin: with steps adding up to 10 seconds, 10.1 is
    // the limit.
    require(std::isfinite(position) && within(position, 0, total + 0.1), Issue::Case::invalidData);

    // Compares two booleans, so the capture address and the capture data must be present together
    // or absent together.
    require((script.url == AppInfo::captureURL()) == script.capture.has_value(), Issue::Case::invalidData);
    if (!script.capture)
        require(ProjectSetup::isProjectAddress(script.url), Issue::Case::invalidData);

    std::set<QUuid> lineIDs;
    // insert() reports false for a repeated id, which limits a step to one line. The offset may be
    // negative; only its size is bounded.
    for (const Line& line : lines)
        require(lineIDs.insert(line.id).second && stepSet.contains(line.id) && std::abs(line.offset) <= total + 3600,
            Issue::Case::invalidData);
    for (const Line& line : lines)
        if (line.pace)
            require(within(line.pace->original, 0.5, 3600) && within(line.pace->narrated, 0.5, 3600),
                Issue::Case::invalidData);

    std::set<QUuid> regionIDs;
    // A region names a step, but its times are checked against the whole timeline, not that step's
    // span. A missing scale is allowed, and the focus is a fraction of the width and height.
    for (const ZoomRegion& region : regions)
        require(regionIDs.insert(region.id).second && stepSet.contains(region.stepID) && region.start >= 0
                && region.end > region.start && region.end <= total + 0.01
                && (!region.scale || within(*region.scale, 1, 4)) && within(region.focus.x(), 0, 1)
                && within(region.focus.y(), 0, 1),
            Issue::Case::invalidData);

    const std::set<std::int64_t> shortSides{720, 1080, 1440, 2160};
    require(shortSides.contains(output.shortSide) && (output.fps == 30 || output.fps == 60), Issue::Case::invalidData);

    require(within(settings.canvasPadding, 0, 200) && within(settings.cornerRadius, 0, 64)
            && within(settings.smoothFollow, 0, 1) && within(settings.cursorSize, 0.25, 4)
            && within(settings.autoZoomScale, 1, 4) && within(settings.springSpeed, 0.25, 4),
        Issue::Case::invalidData);

    if (music)
        require(music->valid(), Issue::Case::invalidData);

    if (settings.useMicrophone)
        require(recording && recording->microphone, Issue::Case::missingMedia);

    if (recording && recording->microphone) {
        const Mic& mic = *recording->microphone;
        // A microphone take is accepted only alongside a capture.
        require(script.capture && within(mic.duration, 0.05, 3602) && within(mic.offset, 0, 3600)
                && mic.words.size() <= 100'000,
            Issue::Case::invalidTiming);
        if (mic.corrections)
            for (const auto& [step, correction] : *mic.corrections)
                require(stepSet.contains(step) && text::graphemeCount(correction) <= 700, Issue::Case::invalidTiming);
        for (std::size_t i = 0; i < mic.words.size(); ++i) {
            const VoiceWord& word = mic.words[i];
            const qsizetype length = text::graphemeCount(word.text);
            // A word must start before the audio ends but may finish up to a second later: with 8
            // seconds of audio, 7.9 to 8.6 passes and a start at 8 fails.
            require(word.start >= 0 && word.start < mic.duration && word.end >= word.start
                    && word.end <= mic.duration + 1 && length >= 1 && length <= 2048,
                Issue::Case::invalidTiming);
            // Only the starts are compared, so words may overlap or begin together.
            if (i + 1 < mic.words.size())
                require(word.start <= mic.words[i + 1].start, Issue::Case::invalidTiming);
        }
    }

    if (recording) {
        const Take& take = *recording;
        // Steps of 2.5 and 3 seconds need a take close to 5.5: 5.51 passes and 5.53 fails.
        require(take.duration > 0 && std::abs(take.duration - total) < 0.02, Issue::Case::invalidTiming);
        // Slices are either absent or one per step. The loop below indexes steps by slice number
        // and depends on this.
        require(take.slices.empty() || take.slices.size() == steps.size(), Issue::Case::invalidTiming);
        for (std::size_t k = 0; k < take.slices.size(); ++k)
            require(take.slices[k].isValid() && std::abs(take.slices[k].duration - steps[k].duration) < 0.01,
                Issue::Case::invalidTiming);
        require(within(take.viewport.width(), 1, 16384) && within(take.viewport.height(), 1, 16384),
            Issue::Case::invalidTiming);
        for (std::size_t i = 0; i < take.events.size(); ++i) {
            const InteractionEvent& event = take.events[i];
            // Timestamps and cursor positions may be negative, as only their size is limited. The
            // strict comparisons also turn away NaN.
            require(std::abs(event.timestamp) < 86400 && std::abs(event.cursorPoint.x()) < 1e6
                    && std::abs(event.cursorPoint.y()) < 1e6,
                Issue::Case::invalidTiming);
            if (i + 1 < take.events.size())
                require(event.timestamp <= take.events[i + 1].timestamp, Issue::Case::invalidTiming);
        }
    }
}

} // namespace kestrava
