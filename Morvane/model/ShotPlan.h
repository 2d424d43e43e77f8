#pragma once

#include "base/Json.h"

#include <QString>

#include <optional>

namespace kestrava {

// The AI director's camera shot for one scene. Read as stored; `valid()` checks the ranges.
struct ShotPlan {
    enum class Camera { inherit, wide, orbit, dolly, crane, lift, macro, glide, spot, follow };
    enum class Transition { cut, sweep, whip, dip, wipe };
    enum class Title { caption, side, punch };
    enum class Framing { natural, detail, full };

    static constexpr qsizetype observationLimit = 120;
    static constexpr qsizetype headlineLimit = 50;

    // 1-based number of the scene in the script.
    int index = 1;
    // The director's note on the scene's frame.
    QString observation;
    // `inherit` leaves the move to the camera template.
    Camera camera = Camera::inherit;
    // Focus as fractions of the frame.
    double x = 0.5;
    double y = 0.5;
    // Fraction of the scene at which the camera lands.
    double at = 0.5;
    double strength = 0.5;
    Transition transition = Transition::cut;
    Title title = Title::caption;
    QString headline;
    std::optional<Framing> framing;
    // The step's caption when the shot was made.
    std::optional<QString> originalCaption;

    bool valid() const;

    static ShotPlan fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const ShotPlan&) const = default;
};

// True for characters that break a line (U+000A...U+000D, U+0085, U+2028, U+2029).
bool hasLineBreak(const QString& text);

template <> struct JsonEnumNames<ShotPlan::Camera> {
    static constexpr std::array<std::pair<ShotPlan::Camera, std::string_view>, 10> names{{
        {ShotPlan::Camera::inherit, "inherit"},
        {ShotPlan::Camera::wide, "wide"},
        {ShotPlan::Camera::orbit, "orbit"},
        {ShotPlan::Camera::dolly, "dolly"},
        {ShotPlan::Camera::crane, "crane"},
        {ShotPlan::Camera::lift, "lift"},
        {ShotPlan::Camera::macro, "macro"},
        {ShotPlan::Camera::glide, "glide"},
        {ShotPlan::Camera::spot, "spot"},
        {ShotPlan::Camera::follow, "follow"},
    }};
};

template <> struct JsonEnumNames<ShotPlan::Transition> {
    static constexpr std::array<std::pair<ShotPlan::Transition, std::string_view>, 5> names{{
        {ShotPlan::Transition::cut, "cut"},
        {ShotPlan::Transition::sweep, "sweep"},
        {ShotPlan::Transition::whip, "whip"},
        {ShotPlan::Transition::dip, "dip"},
        {ShotPlan::Transition::wipe, "wipe"},
    }};
};

template <> struct JsonEnumNames<ShotPlan::Title> {
    static constexpr std::array<std::pair<ShotPlan::Title, std::string_view>, 3> names{
        {{ShotPlan::Title::caption, "caption"}, {ShotPlan::Title::side, "side"}, {ShotPlan::Title::punch, "punch"}}};
};

template <> struct JsonEnumNames<ShotPlan::Framing> {
    static constexpr std::array<std::pair<ShotPlan::Framing, std::string_view>, 3> names{{
        {ShotPlan::Framing::natural, "natural"},
        {ShotPlan::Framing::detail, "detail"},
        {ShotPlan::Framing::full, "full"},
    }};
};

} // namespace kestrava
