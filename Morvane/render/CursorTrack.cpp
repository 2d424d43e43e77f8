/*
 * Answers where the pointer is at a time, and which clicks are near it, from recorded samples that
 * must be in ascending order of timestamp, since lookups go through the binary search in
 * insertion(). interpolated() joins two neighbouring samples by a slightly curved path; position()
 * then draws that point towards an average of the samples around it. Times before the first sample
 * or after the last give that sample's point.
 */
#include "render/CursorTrack.h"

#include "render/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrava {

// The samples are never changed after this, so copies of a track can share one list.
CursorTrack::CursorTrack(std::vector<InteractionEvent> events)
    : events_(std::make_shared<const std::vector<InteractionEvent>>(std::move(events)))
{
}

const std::vector<InteractionEvent>& CursorTrack::events() const
{
    static const std::vector<InteractionEvent> none;
    return events_ ? *events_ : none;
}

size_t CursorTrack::insertion(double time) const
{
    const auto& samples = events();
    // Finds the first sample later than the time, so a sample exactly at it counts as past.
    const auto it = std::upper_bound(samples.begin(), samples.end(), time,
        [](double t, const InteractionEvent& event) { return t < event.timestamp; });
    return size_t(it - samples.begin());
}

std::optional<QPointF> CursorTrack::interpolated(double t, double smooth) const
{
    const auto& samples = events();
    if (samples.empty())
        return std::nullopt;
    const size_t i = insertion(t);
    if (i == 0)
        return samples.front().cursorPoint;
    if (i == samples.size())
        return samples.back().cursorPoint;
    const InteractionEvent& from = samples[i - 1];
    const InteractionEvent& to = samples[i];
    const double span = to.timestamp - from.timestamp;
    if (span <= 0 || from.cursorPoint == to.cursorPoint)
        return from.cursorPoint;
    // Gaps up to 0.05 s stay straight and even; from 0.17 s the smoothing is in full.
    const double s = smooth * clamp01((span - 0.05) / 0.12);
    double a = (t - from.timestamp) / span;
    a += s * (smootherstep(a) - a);
    // A sideways bow, widest halfway: with s = 1, the middle of a move of 100 along x lies 6 off
    // the line in y.
    const double bulge = s * std::sin(std::numbers::pi * a) * 0.06;
    const QPointF d = to.cursorPoint - from.cursorPoint;
    return QPointF(from.cursorPoint.x() + d.x() * a - d.y() * bulge, from.cursorPoint.y() + d.y() * a + d.x() * bulge);
}

std::optional<QPointF> CursorTrack::position(double t, double smooth) const
{
    const std::optional<QPointF> raw = interpolated(t, smooth);
    const auto& samples = events();
    if (!raw || smooth <= 0 || samples.size() < 5)
        return raw;
    const size_t lo = insertion(t - 0.065);
    const size_t hi = insertion(t + 0.065);
    if (hi - lo < 4)
        return raw;
    std::optional<double> nearest;
    for (size_t i = lo; i < hi; ++i)
        if (samples[i].clicked)
            nearest = std::min(nearest.value_or(INFINITY), std::abs(samples[i].timestamp - t));
    // The averaging fades out near a click, gone at the click itself and full from 0.06 s away, so
    // the pointer hits the spot that was clicked.
    const double f = nearest ? clamp01(*nearest / 0.06) : 1.0;
    const double s = std::min(smooth, 1.0) * smootherstep(f);
    if (s <= 0)
        return raw;
    double total = 0;
    QPointF mean;
    for (size_t i = lo; i < hi; ++i) {
        const double x = (t - samples[i].timestamp) / 0.065;
        const double w = (1 - x * x) * (1 - x * x);
        total += w;
        mean += samples[i].cursorPoint * w;
    }
    if (total <= 0)
        return raw;
    const QPointF delta = mean / total - *raw;
    // An average far from the raw point would cut a corner: a shift of 14 is halved, one of 28 or
    // more dropped.
    const double m = clamp01(std::hypot(delta.x(), delta.y()) / 28);
    return *raw + delta * (s * (1 - smootherstep(m)));
}

std::vector<CursorTrack::Ripple> CursorTrack::ripples(double t) const
{
    std::vector<Ripple> alive;
    const auto& samples = events();
    for (size_t i = insertion(t - 0.6), end = insertion(t); i < end; ++i) {
        const double age = t - samples[i].timestamp;
        if (samples[i].clicked && age >= 0 && age < 0.6)
            alive.push_back({samples[i].cursorPoint, age / 0.6});
    }
    return alive;
}

double CursorTrack::pressScale(double t) const
{
    const auto& samples = events();
    std::optional<double> nearest;
    for (size_t i = insertion(t - 0.12), end = insertion(t + 0.12); i < end; ++i)
        if (samples[i].clicked)
            nearest = std::min(nearest.value_or(INFINITY), std::abs(t - samples[i].timestamp));
    // 0.86 at the click, 0.93 at 0.06 s from it and close to 1 near 0.12 s, before the click as
    // well as after.
    if (nearest && *nearest < 0.12)
        return 0.86 + 0.14 * *nearest / 0.12;
    return 1;
}

std::optional<InteractionEvent> CursorTrack::nearestClick(double t, double within) const
{
    const auto& samples = events();
    const InteractionEvent* best = nullptr;
    // Of two clicks equally far away the earlier wins, as only a strictly nearer one replaces it.
    for (size_t i = insertion(t - within), end = insertion(t + within); i < end; ++i)
        if (samples[i].clicked
            && (!best || std::abs(samples[i].timestamp - t) < std::abs(best->timestamp - t)))
            best = &samples[i];
    if (!best)
        return std::nullopt;
    return *best;
}

} // namespace kestrava
