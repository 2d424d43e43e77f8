#pragma once

#include "render/VudovaScene.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <vector>

namespace kestrava {

// The frames of a film without a camera template: the underlay, the recorded page under the camera, the overlay.

// The scene's underlay at `size`, drawn in bands of rows at once. Throws ExportError when memory runs out.
QImage flatUnderlay(const VudovaScene& scene, QSize size);

// Is given each drawn frame in turn, with the pixels in which it may differ from its run's first frame (empty when
// in none); none for the first frame itself.
using EachFrame = std::function<void(const QImage& frame, const std::optional<QRect>& changed)>;

// Draws the frames at `times`, at which the camera frames `recorded` alike, one after the other into `canvas`:
// the page is drawn once, and each later frame redraws only the part of the overlay that changes in the run.
void drawFlatRun(const VudovaScene& scene, const QImage& underlay, const QImage& recorded,
    const std::vector<double>& times, QImage& canvas, const EachFrame& each);

} // namespace kestrava
