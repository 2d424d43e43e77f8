/*
 * Checks one camera shot against its allowed ranges and converts it to and from JSON. Decoding
 * does not run the check, so a shot with values out of range still loads and the caller has to ask
 * `valid()` about it. Reading and writing use the same key names, which therefore have to change
 * together.
 */
#include "model/ShotPlan.h"

#include "base/Text.h"

namespace kestrava {

namespace {

// Both bounds are included. NaN fails the comparisons, so it is rejected without a test of its
// own.
bool within(double value, double lower, double upper)
{
    return value >= lower && value <= upper;
}

} // namespace

bool hasLineBreak(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Each of these characters is a single UTF-16 unit, so no surrogate pairs need joining.
        if ((u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

bool ShotPlan::valid() const
{
    // The observation must hold more than white space, while the headline may be empty.
    return index >= 1 && index <= 60 && !text::trimmed(observation).isEmpty()
        && text::utf16Length(observation) <= observationLimit && within(x, 0, 1) && within(y, 0, 1)
        && within(at, 0.1, 0.9) && within(strength, 0, 1) && text::utf16Length(headline) <= headlineLimit
        && !hasLineBreak(headline);
}

ShotPlan ShotPlan::fromJson(const JsonReader& in)
{
    ShotPlan shot;
    shot.index = in.get<int>("index");
    shot.observation = in.get<QString>("observation");
    shot.camera = in.get<Camera>("camera");
    shot.x = in.get<double>("x");
    shot.y = in.get<double>("y");
    shot.at = in.get<double>("at");
    shot.strength = in.get<double>("strength");
    shot.transition = in.get<Transition>("transition");
    shot.title = in.get<Title>("title");
    shot.headline = in.get<QString>("headline");
    shot.framing = in.optional<Framing>("framing");
    shot.originalCaption = in.optional<QString>("originalCaption");
    return shot;
}

Json ShotPlan::toJson() const
{
    Json out = Json::object();
    putJson(out, "index", index);
    putJson(out, "observation", observation);
    putJson(out, "camera", camera);
    putJson(out, "x", x);
    putJson(out, "y", y);
    putJson(out, "at", at);
    putJson(out, "strength", strength);
    putJson(out, "transition", transition);
    putJson(out, "title", title);
    putJson(out, "headline", headline);
    putJson(out, "framing", framing);
    putJson(out, "originalCaption", originalCaption);
    return out;
}

} // namespace kestrava
