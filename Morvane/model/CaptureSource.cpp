#include "model/CaptureSource.h"

namespace kestrava {

CaptureSource CaptureSource::fromJson(const JsonReader& in)
{
    CaptureSource source;
    source.kind = in.get<Kind>("kind");
    source.name = in.get<QString>("name");
    source.takeID = in.optional<QUuid>("takeID");
    return source;
}

Json CaptureSource::toJson() const
{
    Json out = Json::object();
    putJson(out, "kind", kind);
    putJson(out, "name", name);
    putJson(out, "takeID", takeID);
    return out;
}

} // namespace kestrava
