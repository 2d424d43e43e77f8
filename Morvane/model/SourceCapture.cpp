/*
 * Converts a pointer log to and from JSON, keeping the focus list positional: a step without a
 * focus is written as null instead of being left out, so entry i still belongs to step i after a
 * round trip.
 */
#include "model/SourceCapture.h"

namespace kestrava {

SourceCapture SourceCapture::fromJson(const JsonReader& in)
{
    SourceCapture capture;
    capture.events = in.get<std::vector<InteractionEvent>>("events");
    const auto focus = in.get<Json>("focus");
    if (!focus.is_array())
        json_detail::mismatch(in.pathTo("focus"), "Array", focus);
    for (std::size_t i = 0; i < focus.size(); ++i) {
        // A null adds an empty entry; skipping it would shift the later points to earlier steps.
        if (focus[i].is_null())
            capture.focus.emplace_back();
        else
            capture.focus.emplace_back(
                decodeJson<QPointF>(focus[i], in.context(), json_detail::indexPath(in.pathTo("focus"), i)));
    }
    return capture;
}

Json SourceCapture::toJson() const
{
    Json out = Json::object();
    putJson(out, "events", events);
    Json points = Json::array();
    for (const auto& point : focus)
        points.push_back(point ? encodeJson(*point) : Json());
    out["focus"] = std::move(points);
    return out;
}

} // namespace kestrava
