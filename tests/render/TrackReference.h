/*
 * Computes where the pointer is and how the camera is scaled and focused at a time t, directly
 * from the full event and region lists. Nothing is kept between calls, so any t can be asked for
 * in any order. The camera first sums spring responses to region keys, then leans towards the
 * averaged pointer, then towards a nearby click, and last towards a director's aim. Each stage
 * works on the focus left by the one before, so their order matters. Times are in seconds, and the
 * focus is a fraction of the viewport.
 */
#pragma once

// A plain, slow restatement of the camera and pointer rules, written from their description and not from the
// tracks' code, so the tables of the track tests are checked against numbers derived on their own.

#include "model/InteractionEvent.h"
#include "model/ZoomRegion.h"

#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace kestrava::reference {

inline double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// Eases from 0 to 1 with no slope at either end. Input outside the range is clamped, so callers
// pass unbounded ratios: 0.25 gives about 0.104 and 0.5 gives 0.5.
inline double smootherstep(double x)
{
    const double c = clamp01(x);
    return c * c * c * (c * (c * 6 - 15) + 10);
}

// Share of a step that a critically damped spring has covered after delta, without overshoot. With
// omega * delta = 1 it is 1 - 2/e, about 0.26. A step that has not begun gives 0.
inline double springStep(double omega, double delta)
{
    return delta > 0 ? 1 - (1 + omega * delta) * std::exp(-omega * delta) : 0;
}

// Needs at least one event, in time order. Before the first or after the last event the pointer
// rests on that event; of several events with one timestamp, the last counts.
inline QPointF interpolated(const std::vector<InteractionEvent>& events, double t, double smooth)
{
    size_t i = 0;
    while (i < events.size() && events[i].timestamp <= t)
        ++i;
    if (i == 0)
        return events.front().cursorPoint;
    if (i == events.size())
        return events.back().cursorPoint;
    const QPointF p0 = events[i - 1].cursorPoint;
    const QPointF p1 = events[i].cursorPoint;
    const double duration = events[i].timestamp - events[i - 1].timestamp;
    if (duration <= 0 || p0 == p1)
        return p0;
    // Gaps of up to 0.05 s are joined by straight, even motion. The easing and the curve grow from
    // there and are full at 0.17 s; a gap of 0.11 s gets half.
    const double s = smooth * clamp01((duration - 0.05) / 0.12);
    double a = (t - events[i - 1].timestamp) / duration;
    a += s * (smootherstep(a) - a);
    // Bends the path sideways, at right angles to the move, by up to 6% of its length. The sine is
    // zero at both ends, so the recorded points are still met. Moving by (100, 0) with s = 1
    // passes 6 off the line halfway.
    const double bulge = s * std::sin(std::numbers::pi * a) * 0.06;
    const QPointF d = p1 - p0;
    return {p0.x() + d.x() * a - d.y() * bulge, p0.y() + d.y() * a + d.x() * bulge};
}

// Pulls the interpolated point towards a weighted mean of the events within 0.065 s. With fewer
// than five events in all, or four in the window, the interpolated point is returned as it is.
inline QPointF position(const std::vector<InteractionEvent>& events, double t, double smooth)
{
    const QPointF raw = interpolated(events, t, smooth);
    if (smooth <= 0 || events.size() < 5)
        return raw;
    std::vector<InteractionEvent> window;
    for (const InteractionEvent& e : events)
        if (e.timestamp > t - 0.065 && e.timestamp <= t + 0.065)
            window.push_back(e);
    if (window.size() < 4)
        return raw;
    std::optional<double> nearestClick;
    for (const InteractionEvent& e : window)
        if (e.clicked)
            nearestClick = std::min(nearestClick.value_or(1e9), std::abs(e.timestamp - t));
    // Smoothing fades out near a click so that the pointer is exactly in place when it happens:
    // none at the click, half at 0.03 s away, full from 0.06 s.
    const double f = nearestClick ? clamp01(*nearestClick / 0.06) : 1;
    const double s = std::min(smooth, 1.0) * smootherstep(f);
    if (s <= 0)
        return raw;
    double total = 0;
    QPointF sum;
    for (const InteractionEvent& e : window) {
        const double u = (t - e.timestamp) / 0.065;
        // The weight is 1 at t and falls to 0 at the window's edge; halfway out it is 0.5625.
        // Events lying only on the edge would total 0, hence the check before dividing.
        const double w = (1 - u * u) * (1 - u * u);
        total += w;
        sum += e.cursorPoint * w;
    }
    if (total <= 0)
        return raw;
    const QPointF delta = sum / total - raw;
    // The further the mean lies from the raw point, the less it counts: half the pull at 14 units,
    // none from 28 on. Fast moves thus keep their path.
    const double m = clamp01(std::hypot(delta.x(), delta.y()) / 28);
    return raw + delta * (s * (1 - smootherstep(m)));
}

struct Aim {
    double start;
    double end;
    QPointF point;
};

struct CameraAnswer {
    double scale;
    QPointF focus;
};

// The camera of `regions` at `t`, with the pointer `events` to follow and the director's `aims`.
inline CameraAnswer camera(std::vector<ZoomRegion> regions, double autoScale, double springSpeed, QSizeF aperture,
    const std::vector<InteractionEvent>& events, QSizeF viewport, const std::vector<Aim>& aims, double t)
{
    // A change of target. A key without a focus only zooms out and leaves the focus where it was
    // heading.
    struct Key {
        double time;
        double scale;
        std::optional<QPointF> focus;
    };
    struct Range {
        double lo;
        double hi;
    };
    std::vector<Range> locked;
    for (const ZoomRegion& r : regions)
        if (r.manualFocus.value_or(false) && r.start <= r.end)
            locked.push_back({r.start, r.end});
    std::stable_sort(regions.begin(), regions.end(), [](auto& a, auto& b) { return a.start < b.start; });
    // Starting on the first region's focus avoids a pan at the opening when the aperture is full
    // or that region begins by 0.1 s.
    QPointF h(0.5, 0.5);
    if (!regions.empty() && ((aperture == QSizeF(1, 1)) || regions.front().start <= 0.1))
        h = regions.front().focus;
    const double shortSide = std::min(aperture.width(), aperture.height());
    std::vector<Key> keys;
    for (size_t i = 0; i < regions.size(); ++i) {
        const ZoomRegion& r = regions[i];
        keys.push_back({r.start, r.scale.value_or(1 + (autoScale - 1) * std::sqrt(shortSide)), r.focus});
        // Zooms out only if the next region starts more than 1 s later. After an end at 4, a start
        // at 4.8 goes straight on to the next scale, while 5.5 adds a key back to 1.
        if (i + 1 == regions.size() || r.end < regions[i + 1].start - 1)
            keys.push_back({r.end, 1, std::nullopt});
    }
    const double omega = springSpeed * 6;

    const double v = 1 - shortSide;
    const double lead = t + 0.22 * v;
    double scale = 1;
    double target = 1;
    QPointF aimedAt = h;
    for (const Key& key : keys) {
        if (!(key.time < lead))
            continue;
        // Every key adds its change from the previous target, so overlapping springs sum to the
        // newest target. A key between t and lead moves the focus early but leaves the scale
        // alone.
        scale += (key.scale - target) * springStep(omega, t - key.time);
        target = key.scale;
        if (key.focus) {
            h += (*key.focus - aimedAt) * springStep(omega * (1 + 1.15 * v), lead - key.time);
            aimedAt = *key.focus;
        }
    }

    if ((scale > 1.001 || v > 0) && viewport.width() > 0 && viewport.height() > 0 && !events.empty()) {
        double total = 0;
        QPointF sum;
        // Nine samples weighted 1 to 5 and back, centred 0.04 s ahead of t.
        for (int k = -4; k <= 4; ++k) {
            const double w = 5 - std::abs(k);
            sum += interpolated(events, t + 0.04 + k * 0.055, 0.85) * w;
            total += w;
        }
        // Following is off inside a manual-focus range and returns over 0.38 s on either side.
        double o = 1;
        if (!locked.empty()) {
            double d = 1e9;
            for (const Range& r : locked)
                d = std::min(d, t < r.lo ? r.lo - t : t > r.hi ? t - r.hi : 0.0);
            o = smootherstep(d / 0.38);
        }
        const QPointF mean = sum / total;
        const double rx = mean.x() / viewport.width();
        const double ry = mean.y() / viewport.height();
        const double spanX = aperture.width() / std::max(scale, 1.0);
        const double spanY = aperture.height() / std::max(scale, 1.0);
        // A pointer within 9% of the visible span leaves the focus still; from 45% on the focus
        // goes all the way. With a span of 0.5 and focus 0.5, a pointer at 0.635 is 27% off and
        // moves it halfway, to 0.5675.
        const double hx = h.x() + (rx - h.x()) * smootherstep((std::abs(rx - h.x()) / spanX - 0.09) / 0.36) * o;
        const double hy = h.y() + (ry - h.y()) * smootherstep((std::abs(ry - h.y()) / spanY - 0.09) / 0.36) * o;
        h = {hx, hy};
        if (v > 0.1 && o > 0) {
            const InteractionEvent* click = nullptr;
            for (const InteractionEvent& e : events) {
                if (!e.clicked || e.timestamp <= t - 0.42 || e.timestamp > t + 0.42)
                    continue;
                if (!click || std::abs(e.timestamp - t) < std::abs(click->timestamp - t))
                    click = &e;
            }
            if (click) {
                // Full pull within 0.075 s of the click, fading to nothing at 0.42 s, which is the
                // search window's edge, so a click enters and leaves without a jump.
                const double o2 = o * (1 - smootherstep((std::abs(t - click->timestamp) - 0.075) / 0.345));
                const double vx = smootherstep((1 - aperture.width()) / 0.48);
                const double vy = smootherstep((1 - aperture.height()) / 0.48);
                h = {h.x() + vx * (click->cursorPoint.x() / viewport.width() - h.x()) * o2,
                    h.y() + vy * (click->cursorPoint.y() / viewport.height() - h.y()) * o2};
            }
        }
    }

    const auto aim = std::find_if(aims.begin(), aims.end(), [t](const Aim& a) { return a.start <= t && t < a.end; });
    const bool inLocked = std::any_of(locked.begin(), locked.end(), [t](const Range& r) { return r.lo <= t && t <= r.hi; });
    if (aim != aims.end() && !inLocked) {
        // Ramps take 19% of the aim's length, at most 0.35 s: 0.19 s for a 1 s aim. An aim of no
        // length is not matched above, so this is not zero.
        const double e = std::min(0.19 * (aim->end - aim->start), 0.35);
        h += (aim->point - h) * (smootherstep((t - aim->start) / e) * smootherstep((aim->end - t) / e));
    }
    return {scale, h};
}

} // namespace kestrava::reference
