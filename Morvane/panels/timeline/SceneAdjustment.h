#pragma once

#include "model/SceneTrim.h"

#include <QString>

#include <cstdint>

namespace kestrava {

// A drag of a scene block's edge grip in progress: the edge, the playhead time when the drag began, the proposed
// length and whether it retimes (else trims) the scene. The project changes only when the drag ends.
struct SceneAdjustment {
    static constexpr double shortest = 0.5;
    static constexpr double longest = 3600;
    // Within this many points of the playhead a shortening edge snaps to it.
    static constexpr double snapDistance = 5;

    // What one change of the drag sees.
    struct Input {
        SceneTrim::Edge edge = SceneTrim::Edge::tail;
        // The scene's stored length and its start on the timeline, seconds.
        double duration = 0;
        double start = 0;
        // Points per second.
        double scale = 1;
        std::int64_t fps = 30;
        // The playhead when the drag began.
        double anchor = 0;
        // Horizontal translation of the pointer since the press, points.
        double translation = 0;
        bool shift = false;
        bool alt = false;
    };

    SceneTrim::Edge edge = SceneTrim::Edge::tail;
    double position = 0;
    double duration = 0;
    bool retime = false;

    // The draft for one change: whole frames with Shift, else 0.05 s steps, snapped to the playhead only when
    // shortening without Shift; 0.5 … 3600 s; longer always retimes, shorter retimes with Alt.
    static SceneAdjustment propose(const Input& input);
    // One frame of the export rate; a rate of 0 or less counts as 1 frame a second.
    static double frameLength(std::int64_t fps);

    // Where the playhead peeks during the drag, from the scene's start: the last frame that stays for a tail
    // drag, the first one for a head drag.
    double peek(double stored, std::int64_t fps) const;
    // "Retime  3.10 s" or "Trim  2.25 s".
    QString label() const;

    // The new extent in the block's coordinates, for a block `width` points wide: its left edge and its width.
    struct Extent {
        double x = 0;
        double width = 0;
    };
    Extent extent(double width, double scale) const;

    bool operator==(const SceneAdjustment&) const = default;
};

} // namespace kestrava
