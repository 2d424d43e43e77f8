/*
 * Supplies default annotations, repairs stored ones while reading them, and places them on the
 * timeline with an eased entrance. `fromJson()` starts from `defaults()` for the stored kind, so a
 * missing text or position falls back to what that kind uses. `EffectCue::place()` turns the
 * fractions into seconds, on which `progress()` then works.
 */
#include "model/StepEffect.h"

#include "base/Text.h"
#include "model/Clamp.h"
#include "model/LenientJson.h"

#include <algorithm>

namespace kestrava {

StepEffect StepEffect::defaults(Kind kind)
{
    StepEffect effect;
    effect.kind = kind;
    effect.text = kind == Kind::title ? QStringLiteral("Your title") : QStringLiteral("New");
    effect.x = kind == Kind::badge ? 0.78 : 0.5;
    effect.y = kind == Kind::badge || kind == Kind::title ? 0.18 : 0.5;
    return effect;
}

StepEffect StepEffect::fromJson(const JsonReader& in)
{
    StepEffect effect = defaults(in.get<Kind>("kind"));
    // Without a readable id the effect keeps the fresh one made by `defaults()`.
    if (auto id = lenientJson<QUuid>(in, "id"))
        effect.id = *id;
    effect.text = limitedEffectText(lenientJson<QString>(in, "text").value_or(effect.text));
    effect.x = clampFinite(lenientJson<double>(in, "x").value_or(effect.x), 0.03, 0.97);
    effect.y = clampFinite(lenientJson<double>(in, "y").value_or(effect.y), 0.03, 0.97);
    effect.size = clampFinite(lenientJson<double>(in, "size").value_or(effect.size), 0.6, 2.0);
    effect.color = lenientJson<Tint>(in, "color").value_or(Tint::mint);
    // Stopping at 0.9 leaves room for the shortest allowed span of 0.1 before the step ends.
    effect.start = clampFinite(lenientJson<double>(in, "start").value_or(0), 0, 0.9);
    const double end = lenientJson<double>(in, "end").value_or(1);
    // The end stays at least 0.1 after the start: a start of 0.5 with an end of 0.3 gives 0.6. An
    // infinite or NaN end gets the same minimum.
    effect.end = std::isfinite(end) ? std::min(std::max(end, effect.start + 0.1), 1.0) : effect.start + 0.1;
    return effect;
}

Json StepEffect::toJson() const
{
    Json out = Json::object();
    putJson(out, "id", id);
    putJson(out, "kind", kind);
    putJson(out, "text", text);
    putJson(out, "x", x);
    putJson(out, "y", y);
    putJson(out, "size", size);
    putJson(out, "color", color);
    putJson(out, "start", start);
    putJson(out, "end", end);
    return out;
}

QRgb tintColor(StepEffect::Tint tint)
{
    switch (tint) {
    case StepEffect::Tint::mint:
        return qRgb(0x79, 0xE4, 0xBA);
    case StepEffect::Tint::amber:
        return qRgb(0xFF, 0xB5, 0x5B);
    case StepEffect::Tint::coral:
        return qRgb(0xFF, 0x82, 0x7E);
    case StepEffect::Tint::white:
        return qRgb(0xFF, 0xFF, 0xFF);
    }
    return qRgb(0x79, 0xE4, 0xBA);
}

QString limitedEffectText(const QString& text)
{
    return text::truncatedToGraphemes(text, StepEffect::textLimit);
}

EffectCue EffectCue::place(const StepEffect& effect, double stepStart, double stepDuration)
{
    // For a step at 10 lasting 4 seconds, fractions 0.25 and 0.75 become 11 and 13.
    return {effect, stepStart + effect.start * stepDuration, stepStart + effect.end * stepDuration};
}

std::optional<double> EffectCue::progress(double time) const
{
    if (time < start || time >= end)
        return std::nullopt;
    // The entrance takes 0.24 seconds, or half of a shorter cue: one of 0.3 seconds ramps for
    // 0.15.
    const double ramp = std::min(0.5 * (end - start), 0.24);
    const double p = std::clamp((time - start) / ramp, 0.0, 1.0);
    const double rest = 1 - p;
    // Cubic ease-out, fast at first: halfway through the ramp it already returns 0.875.
    return 1 - rest * rest * rest;
}

} // namespace kestrava
