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

// Is given each drawn frame in turn, with the pixels in which it may differ from the frame it was drawn from (empty
// when in none); none for a frame drawn whole.
using EachFrame = std::function<void(const QImage& frame, const std::optional<QRect>& changed)>;

// A frame drawn whole, kept for the later frames that show its page alike: the page under its overlay at `time`.
struct FlatPage {
    QImage page;
    double time = 0;
};

// Draws the frames at `times`, at which the camera frames `recorded` alike, one after the other into `canvas`:
// the page is drawn once, and each later frame redraws only the part of the overlay that changes in the run, from
// the first frame. With `keep`, the first frame's page is kept there before the frame is given to `each`.
void drawFlatRun(const VudovaScene& scene, const QImage& underlay, const QImage& recorded,
    const std::vector<double>& times, QImage& canvas, const EachFrame& each, FlatPage* keep = nullptr);

// Draws the frames at `times`, which show the page of `from` framed alike, over that page: each is given with the
// part in which it may differ from `from`'s frame.
void drawFlatRunFrom(const VudovaScene& scene, const FlatPage& from, const std::vector<double>& times, QImage& canvas,
    const EachFrame& each);

} // namespace kestrava
