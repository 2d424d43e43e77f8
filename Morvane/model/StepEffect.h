#pragma once

#include "base/Json.h"

#include <QRgb>
#include <QString>
#include <QUuid>

#include <optional>

namespace kestrava {

// An annotation drawn over one scene; its times are fractions of the step's duration.
struct StepEffect {
    enum class Kind { badge, title, arrow, spotlight, outline };
    enum class Tint { mint, amber, coral, white };

    // Longest text kept, in user-perceived characters.
    static constexpr qsizetype textLimit = 48;

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::badge;
    QString text = QStringLiteral("New");
    double x = 0.78;
    double y = 0.18;
    double size = 1;
    Tint color = Tint::mint;
    double start = 0;
    double end = 1;

    // A new effect of `kind` with that kind's default text and position.
    static StepEffect defaults(Kind kind);

    // Missing or unreadable keys take their defaults and numbers are clamped; only a
    // missing or unknown "kind" fails.
    static StepEffect fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const StepEffect&) const = default;
};

// Only badges and titles show their text.
constexpr bool takesText(StepEffect::Kind kind)
{
    return kind == StepEffect::Kind::badge || kind == StepEffect::Kind::title;
}

// sRGB colour of a tint.
QRgb tintColor(StepEffect::Tint tint);

// `text` cut to the effect text limit.
QString limitedEffectText(const QString& text);

// One effect placed on the timeline.
struct EffectCue {
    StepEffect effect;
    // Timeline seconds.
    double start = 0;
    double end = 0;

    static EffectCue place(const StepEffect& effect, double stepStart, double stepDuration);

    // Entrance progress 0...1 at a timeline time; none while the effect is not showing.
    std::optional<double> progress(double time) const;

    bool operator==(const EffectCue&) const = default;
};

template <> struct JsonEnumNames<StepEffect::Kind> {
    static constexpr std::array<std::pair<StepEffect::Kind, std::string_view>, 5> names{{
        {StepEffect::Kind::badge, "badge"},
        {StepEffect::Kind::title, "title"},
        {StepEffect::Kind::arrow, "arrow"},
        {StepEffect::Kind::spotlight, "spotlight"},
        {StepEffect::Kind::outline, "outline"},
    }};
};

template <> struct JsonEnumNames<StepEffect::Tint> {
    static constexpr std::array<std::pair<StepEffect::Tint, std::string_view>, 4> names{{
        {StepEffect::Tint::mint, "mint"},
        {StepEffect::Tint::amber, "amber"},
        {StepEffect::Tint::coral, "coral"},
        {StepEffect::Tint::white, "white"},
    }};
};

} // namespace kestrava
