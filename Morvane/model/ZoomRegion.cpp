/*
 * Reads and writes a zoom region as a JSON object; both directions must use the same keys, and
 * scale and manualFocus may stay empty.
 */
#include "model/ZoomRegion.h"

namespace kestrava {

ZoomRegion ZoomRegion::fromJson(const JsonReader& in)
{
    ZoomRegion region;
    // Replaces the random id that every new ZoomRegion starts with, so a region keeps its identity
    // across saving and loading.
    region.id = in.get<QUuid>("id");
    region.stepID = in.get<QUuid>("stepID");
    region.start = in.get<double>("start");
    region.end = in.get<double>("end");
    region.scale = in.optional<double>("scale");
    region.focus = in.get<QPointF>("focus");
    region.manualFocus = in.optional<bool>("manualFocus");
    return region;
}

Json ZoomRegion::toJson() const
{
    Json out = Json::object();
    putJson(out, "id", id);
    putJson(out, "stepID", stepID);
    putJson(out, "start", start);
    putJson(out, "end", end);
    putJson(out, "scale", scale);
    putJson(out, "focus", focus);
    putJson(out, "manualFocus", manualFocus);
    return out;
}

} // namespace kestrava
