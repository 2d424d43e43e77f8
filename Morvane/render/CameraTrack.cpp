/*
 * Computes the camera's scale and focus from the time asked for and data set beforehand, so frames
 * can be asked for in whatever order. The constructor turns the zoom regions, sorted by start,
 * into keys. state() adds up one spring per key already reached, then bends the focus in turn
 * towards the smoothed pointer, a nearby click and a directed framing point, each step working on
 * the focus the one before it left. The result isn't clamped here; CameraState::center() does
 * that.
 */
#include "render/CameraTrack.h"

#include "render/Easing.h"
#include "render/FilmTimeline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrava {

CameraTrack::CameraTrack(const std::vector<ZoomRegion>& regions, double autoScale, double springSpeed,
    QSizeF aperture, std::vector<InteractionEvent> following, QSizeF viewport)
    : omega_(springSpeed * 6)
    , aperture_(aperture)
    , pointer_(std::move(following))
    , viewport_(viewport)
{
    for (const ZoomRegion& region : regions)
        if (region.manualFocus.value_or(false) && region.start <= region.end)
            locked_.emplace_back(region.start, region.end);

    std::vector<ZoomRegion> sorted = regions;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const ZoomRegion& a, const ZoomRegion& b) { return a.start < b.start; });

    // A cropped picture whose first zoom starts after 0.1 s opens centred; otherwise the camera
    // already rests on the first region's focus, and that zoom begins without a sideways move.
    if (!sorted.empty() && (aperture == QSizeF(1, 1) || sorted.front().start <= 0.1))
        initialFocus_ = sorted.front().focus;

    for (size_t i = 0; i < sorted.size(); ++i) {
        const ZoomRegion& region = sorted[i];
        keys_.push_back({region.start, zoomScale(region.scale, autoScale, aperture), region.focus});
        // Zooms out only when more than a second is left before the next region: after an end at
        // 4, a start at 4.8 gets no key in between, one at 5.5 does.
        if (i + 1 == sorted.size() || region.end < sorted[i + 1].start - 1)
            keys_.push_back({region.end, 1, std::nullopt});
    }
}

double CameraTrack::zoomScale(const std::optional<double>& scale, double autoScale, QSizeF aperture)
{
    if (scale)
        return *scale;
    return 1 + (autoScale - 1) * std::sqrt(std::max(std::min(aperture.width(), aperture.height()), 0.0));
}

void CameraTrack::followDirection(const FilmTimeline& film)
{
    const FilmStyle& style = film.style;
    if (!(style.intensity > 0) || !style.direction || !style.direction->enabled)
        return;
    std::vector<Aim> aims;
    for (size_t i = 0; i < film.shots.size() && i + 1 < film.cuts.size(); ++i) {
        const std::optional<ShotPlan>& shot = film.shots[i];
        if (!shot || shot->camera == ShotPlan::Camera::follow || !(shot->strength > 0))
            continue;
        const double start = film.cuts[i];
        const double end = film.cuts[i + 1];
        if (std::any_of(film.contacts.begin(), film.contacts.end(), [&](double c) { return start <= c && c < end; }))
            continue;
        aims.push_back({start, end, {shot->x, shot->y}});
    }
    directed_ = std::move(aims);
}

namespace {

double distanceToRanges(double t, const std::vector<std::pair<double, double>>& ranges)
{
    double nearest = INFINITY;
    for (const auto& [lo, hi] : ranges)
        nearest = std::min(nearest, t < lo ? lo - t : t > hi ? t - hi : 0.0);
    return nearest;
}

} // namespace

CameraState CameraTrack::state(double t) const
{
    // How far the tighter side is cropped: 0 when uncropped, 0.75 for a side of 0.25, where the
    // focus sets off 0.165 s before the key's time.
    const double v = 1 - std::min(aperture_.width(), aperture_.height());
    const double lead = t + 0.22 * v;
    double scale = 1;
    double target = 1;
    QPointF focus = initialFocus_;
    QPointF focusTarget = initialFocus_;
    for (const Key& key : keys_) {
        if (!(key.time < lead))
            continue;
        // Each key adds only the change from the previous target, so one that arrives before the
        // last spring has settled bends the motion without a jump.
        scale += (key.scale - target) * spring(omega_, t - key.time);
        target = key.scale;
        if (key.focus) {
            focus += (*key.focus - focusTarget) * spring(omega_ * (1 + 1.15 * v), lead - key.time);
            focusTarget = *key.focus;
        }
    }

    if ((scale > 1.001 || v > 0) && viewport_.width() > 0 && viewport_.height() > 0 && !pointer_.empty()) {
        static constexpr std::array<double, 9> weights{1, 2, 3, 4, 5, 4, 3, 2, 1};
        double total = 0;
        QPointF sum;
        // Nine samples from 0.18 s before t to 0.26 s after it, the middle ones weighing most,
        // even out small movements.
        for (int k = -4; k <= 4; ++k)
            if (const auto p = pointer_.interpolated(t + 0.04 + k * 0.055, 0.85)) {
                total += weights[size_t(k + 4)];
                sum += *p * weights[size_t(k + 4)];
            }
        if (total > 0) {
            // 0 inside a hand-framed region, rising to 1 at 0.38 s away from it, so following
            // fades out before the region begins.
            const double lock = locked_.empty() ? 1.0 : smootherstep(distanceToRanges(t, locked_) / 0.38);
            const QPointF mean = sum / total;
            const QPointF aim(mean.x() / viewport_.width(), mean.y() / viewport_.height());
            const double zoom = std::max(scale, 1.0);
            const auto follow = [&](double r, double h, double span) {
                // Offsets up to 9% of the visible span leave the camera still and from 45% it
                // follows fully: with a span of 0.5, up to 0.045 and from 0.225.
                const double s = smootherstep((std::abs(r - h) / span - 0.09) / 0.36);
                return h + (r - h) * s * lock;
            };
            focus = {follow(aim.x(), focus.x(), aperture_.width() / zoom),
                follow(aim.y(), focus.y(), aperture_.height() / zoom)};

            if (v > 0.1 && lock > 0)
                if (const auto click = pointer_.nearestClick(t, 0.42)) {
                    // Full pull within 0.075 s of the click and none at 0.42 s, the limit of the
                    // search above, so a click takes hold and lets go gradually.
                    const double pull
                        = lock * (1 - smootherstep((std::abs(t - click->timestamp) - 0.075) / 0.345));
                    const QPointF at(click->cursorPoint.x() / viewport_.width(),
                        click->cursorPoint.y() / viewport_.height());
                    focus.rx() += smootherstep((1 - aperture_.width()) / 0.48) * (at.x() - focus.x()) * pull;
                    focus.ry() += smootherstep((1 - aperture_.height()) / 0.48) * (at.y() - focus.y()) * pull;
                }
        }
    }

    const auto aim = std::find_if(
        directed_.begin(), directed_.end(), [t](const Aim& a) { return a.start <= t && t < a.end; });
    const bool inLocked = std::any_of(
        locked_.begin(), locked_.end(), [t](const auto& range) { return range.first <= t && t <= range.second; });
    if (aim != directed_.end() && !inLocked) {
        // A 1 s aim eases in and out over 0.19 s each; from about 1.84 s on the ramp stays at 0.35
        // s.
        const double ramp = std::min(0.19 * (aim->end - aim->start), 0.35);
        focus += (aim->point - focus) * (smootherstep((t - aim->start) / ramp) * smootherstep((aim->end - t) / ramp));
    }
    return {scale, focus, aperture_};
}

} // namespace kestrava
