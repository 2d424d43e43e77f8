/*
 * Reads and writes a clip's pace as JSON; both directions must use the same two keys.
 */
#include "model/VoiceClip.h"

namespace kestrava {

VoiceClip::Pace VoiceClip::Pace::fromJson(const JsonReader& in)
{
    return {in.get<double>("original"), in.get<double>("narrated")};
}

Json VoiceClip::Pace::toJson() const
{
    Json out = Json::object();
    putJson(out, "original", original);
    putJson(out, "narrated", narrated);
    return out;
}

} // namespace kestrava
