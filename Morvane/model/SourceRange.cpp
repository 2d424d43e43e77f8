/*
 * Validates a played stretch of source, splits it into continuous pieces and cuts it down to
 * chosen intervals of its playback time. `keeping()` walks the result of `pieces()`, converts each
 * overlap from timeline to source seconds and passes the new range through `isValid()`. Decoding
 * does not validate, and both methods divide by lengths or durations, so they expect a range that
 * is already valid.
 */
#include "model/SourceRange.h"

#include <cmath>
#include <numeric>

namespace kestrava {

namespace {

constexpr double slack = 0.000001;

} // namespace

SourceRange::Span SourceRange::Span::fromJson(const JsonReader& in)
{
    return {in.get<double>("start"), in.get<double>("length")};
}

Json SourceRange::Span::toJson() const
{
    Json out = Json::object();
    putJson(out, "start", start);
    putJson(out, "length", length);
    return out;
}

bool SourceRange::isValid() const
{
    // NaN would slip through the range tests below, because every comparison there is false for
    // it.
    if (!std::isfinite(start) || !std::isfinite(length) || !std::isfinite(duration))
        return false;
    if (start < 0 || start > maxStart || length < tick || length > maxLength || duration <= 0 || duration > maxLength)
        return false;
    if (!spans)
        return true;
    // A single piece has to be stored without spans, and the first span must begin exactly at
    // `start`, with no slack.
    if (spans->size() < 2 || spans->size() > maxSpans || spans->front().start != start)
        return false;
    double end = start;
    double sum = 0;
    for (const Span& span : *spans) {
        if (!std::isfinite(span.start) || !std::isfinite(span.length))
            return false;
        // Spans run forward through the source and may touch; an overlap is tolerated only within
        // the slack.
        if (span.start < end - slack || span.start > maxStart || span.length < tick || span.length > maxLength)
            return false;
        end = span.start + span.length;
        sum += span.length;
    }
    return std::abs(sum - length) < slack;
}

std::vector<SourceRange> SourceRange::pieces() const
{
    if (!spans)
        return {SourceRange{start, length, duration, std::nullopt}};
    std::vector<SourceRange> result;
    result.reserve(spans->size());
    // Each piece gets time in proportion to its length: with length 4, duration 8 and spans of 1
    // and 3, the pieces last 2 and 6.
    for (const Span& span : *spans)
        result.push_back({span.start, span.length, duration * span.length / length, std::nullopt});
    return result;
}

std::optional<SourceRange> SourceRange::keeping(const std::vector<Interval>& intervals) const
{
    std::vector<Span> collected;
    std::size_t j = 0;
    double from = 0;
    for (const SourceRange& piece : pieces()) {
        const double until = from + piece.duration;
        // Source seconds per timeline second. For a first piece at 10 with length 4 and duration 8
        // this is 0.5, so the interval [2, 6) yields the span starting at 11 with length 2.
        const double ratio = piece.length / piece.duration;
        while (j < intervals.size()) {
            const Interval& interval = intervals[j];
            if (interval.lower >= until)
                break;
            const double lower = std::max(from, interval.lower);
            const double used = ratio * (std::min(interval.upper, until) - lower);
            if (used >= tick)
                collected.push_back({piece.start + ratio * (lower - from), used});
            // The interval reaches into the next piece, so `j` stays on it. `j` never moves back,
            // which is why the intervals must be sorted.
            if (interval.upper > until)
                break;
            ++j;
        }
        from = until;
    }
    if (collected.empty())
        return std::nullopt;
    SourceRange result;
    result.start = collected.front().start;
    result.length = std::accumulate(
        collected.begin(), collected.end(), 0.0, [](double sum, const Span& span) { return sum + span.length; });
    result.duration = std::accumulate(intervals.begin(), intervals.end(), 0.0,
        [](double sum, const Interval& i) { return sum + (i.upper - i.lower); });
    // One remaining span is fully described by `start` and `length`, and `isValid()` refuses a
    // list of one.
    if (collected.size() > 1)
        result.spans = std::move(collected);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

SourceRange SourceRange::fromJson(const JsonReader& in)
{
    SourceRange range;
    range.start = in.get<double>("start");
    range.length = in.get<double>("length");
    range.duration = in.get<double>("duration");
    range.spans = in.optional<std::vector<Span>>("spans");
    return range;
}

Json SourceRange::toJson() const
{
    Json out = Json::object();
    putJson(out, "start", start);
    putJson(out, "length", length);
    putJson(out, "duration", duration);
    putJson(out, "spans", spans);
    return out;
}

} // namespace kestrava
