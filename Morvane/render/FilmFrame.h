#pragma once

#include "render/FilmShot.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <vector>

namespace kestrava {

class VudovaScene;
struct FilmTimeline;

// A point or direction of the film's camera space: x right, y down, z away from the camera.
struct FilmVector {
    double x = 0;
    double y = 0;
    double z = 0;

    bool operator==(const FilmVector&) const = default;
};

// One flat panel floating in front of the camera, showing part of the window ("pane").
struct FilmSurface {
    // World position of the centre of `region`.
    FilmVector origin;
    // World vectors of one pane point along the panel's x and y axes.
    FilmVector right;
    FilmVector down;
    // The part of the pane shown, in pane coordinates.
    QRectF region;
    double alpha = 1;
    double exposure = 1;
    // 0 = the live frame, 1 = the still plate.
    double still = 0;
    // The raised click panel.
    bool raised = false;
    // 1 hero, 2 and 3 the extra plates.
    int plate = 1;

    FilmVector world(QPointF pane) const;

    bool operator==(const FilmSurface&) const = default;
};

// The camera state of one film frame: a pinhole camera at the origin looking along +z and the
// panels in front of it, back to front.
struct FilmFrame {
    QSizeF canvas;
    double focal = 0;
    FilmShot shot;
    std::vector<FilmSurface> surfaces;
    // Index of the live panel.
    int primary = 0;
    // The point of interest on the live panel, pane coordinates.
    QPointF subject;
    double pointerOpacity = 1;
    // Crops in texture fractions of the live frame and of plates 1, 2, 3.
    QRectF liveCrop;
    std::array<QRectF, 3> plateCrops;

    FilmFrame(const VudovaScene& scene, const FilmTimeline& film, double time);

    // Canvas point where a pane point is seen (on the raised panel when it shows that point).
    QPointF project(QPointF pane) const;
    QPointF project(FilmVector world) const;

    // The kernel's uniform block: four floats per entry, 8 + 5 per surface.
    std::vector<float> uniforms(const VudovaScene& scene, const FilmTimeline& film) const;

    bool operator==(const FilmFrame&) const = default;
};

} // namespace kestrava
