/*
 * Converts one pointer sample to and from a JSON object, with the same four keys in both
 * directions, so a key changed in one method must change in the other.
 */
#include "model/InteractionEvent.h"

namespace kestrava {

InteractionEvent InteractionEvent::fromJson(const JsonReader& in)
{
    InteractionEvent event;
    event.timestamp = in.get<double>("timestamp");
    event.cursorPoint = in.get<QPointF>("cursorPoint");
    event.clicked = in.get<bool>("clicked");
    // The only key read as optional; the other three go through get.
    event.targetRect = in.optional<QRectF>("targetRect");
    return event;
}

Json InteractionEvent::toJson() const
{
    Json out = Json::object();
    putJson(out, "timestamp", timestamp);
    putJson(out, "cursorPoint", cursorPoint);
    putJson(out, "clicked", clicked);
    putJson(out, "targetRect", targetRect);
    return out;
}

} // namespace kestrava
