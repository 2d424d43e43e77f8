#pragma once

#include "model/InteractionEvent.h"
#include "model/ZoomRegion.h"
#include "render/CameraState.h"
#include "render/CursorTrack.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <utility>
#include <vector>

namespace kestrava {

struct FilmTimeline;

// The virtual camera over the recorded page: zoom regions become a chain of critically damped
// springs; the camera drifts towards the pointer while zoomed in or cropped, holds still in
// hand-framed regions and can be steered to directed framing points.
class CameraTrack {
public:
    struct Key {
        double time = 0;
        double scale = 1;
        // Absent: keep the current focus target.
        std::optional<QPointF> focus;
        bool operator==(const Key&) const = default;
    };

    // A directed framing point held for start ≤ t < end.
    struct Aim {
        double start = 0;
        double end = 0;
        QPointF point;
        bool operator==(const Aim&) const = default;
    };

    // No keys, centred, uncropped, nothing to follow.
    CameraTrack() = default;
    CameraTrack(const std::vector<ZoomRegion>& regions, double autoScale, double springSpeed, QSizeF aperture,
        std::vector<InteractionEvent> following, QSizeF viewport);

    CameraState state(double time) const;

    // `scale`, else the automatic zoom: 1 + (`autoScale` - 1) × √(the aperture's smaller side, at least 0).
    static double zoomScale(const std::optional<double>& scale, double autoScale, QSizeF aperture);

    // Replaces the directed framing points.
    void setDirected(std::vector<Aim> aims) { directed_ = std::move(aims); }
    // Aims at the framing points of the film's directed shots, except in scenes with a pointer
    // contact; nothing changes unless the film's direction is on and its intensity positive.
    void followDirection(const FilmTimeline& film);

    const std::vector<Key>& keys() const { return keys_; }
    QPointF initialFocus() const { return initialFocus_; }
    double omega() const { return omega_; }
    QSizeF aperture() const { return aperture_; }
    const std::vector<std::pair<double, double>>& locked() const { return locked_; }
    const std::vector<Aim>& directed() const { return directed_; }

    bool operator==(const CameraTrack&) const = default;

private:
    std::vector<Key> keys_;
    QPointF initialFocus_{0.5, 0.5};
    double omega_ = 6;
    QSizeF aperture_{1, 1};
    CursorTrack pointer_;
    QSizeF viewport_{0, 0};
    std::vector<std::pair<double, double>> locked_;
    std::vector<Aim> directed_;
};

} // namespace kestrava
