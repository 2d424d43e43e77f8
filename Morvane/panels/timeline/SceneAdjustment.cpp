#include "panels/timeline/SceneAdjustment.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// `x` in whole steps of 1/`perSecond`, halves away from zero; dividing keeps whole values exact (60 × 0.05 is not 3).
double steps(double x, double perSecond)
{
    return std::round(x * perSecond) / perSecond;
}

} // namespace

double SceneAdjustment::frameLength(std::int64_t fps)
{
    return 1.0 / double(std::max<std::int64_t>(fps, 1));
}

SceneAdjustment SceneAdjustment::propose(const Input& in)
{
    const bool head = in.edge == SceneTrim::Edge::head;
    const double scale = in.scale > 0 ? in.scale : 1;
    const double delta = (head ? -in.translation : in.translation) / scale;
    const double frames = double(std::max<std::int64_t>(in.fps, 1));
    const double frame = 1 / frames;
    const double target = head ? in.start + in.duration - in.anchor : in.anchor - in.start;
    const double proposal = in.duration + delta;

    double length = 0;
    if (in.shift)
        length = std::max(steps(proposal, frames), shortest);
    else if (target >= shortest && target < in.duration - frame && std::abs(target - proposal) * scale <= snapDistance
        && delta < 0)
        length = target;
    else
        length = std::max(steps(proposal, 20), shortest);
    length = std::min(length, longest);

    SceneAdjustment draft;
    draft.edge = in.edge;
    draft.position = in.anchor;
    draft.duration = length;
    draft.retime = length > in.duration || in.alt;
    return draft;
}

double SceneAdjustment::peek(double stored, std::int64_t fps) const
{
    if (edge == SceneTrim::Edge::tail)
        return std::min(duration, stored) - frameLength(fps);
    return std::max(stored - duration, 0.0);
}

QString SceneAdjustment::label() const
{
    return QString::asprintf("%s  %.2f s", retime ? "Retime" : "Trim", duration);
}

SceneAdjustment::Extent SceneAdjustment::extent(double width, double scale) const
{
    const double w = std::max(duration * scale - 3, 8.0);
    return {edge == SceneTrim::Edge::head ? width - w : 0, w};
}

} // namespace kestrava
