#pragma once

#include "base/Json.h"
#include "model/DirectedCut.h"
#include "model/FilmTemplate.h"

#include <QUuid>

#include <functional>
#include <optional>

namespace kestrava {

// The project's camera template and its settings. Read without clamping; `valid()` checks.
struct FilmStyle {
    // Stored as "template".
    FilmTemplate filmTemplate = FilmTemplate::impact;
    std::optional<FilmTemplate> suggested;
    // Id of the step that holds the result frame.
    std::optional<QUuid> hero;
    // The video opens on the result frame.
    bool openOnResult = false;
    // Strength of the template's motion, 0...1.
    double intensity = 1;
    // The template's own background replaces the script's backdrop.
    bool useBackdrop = false;
    // Off: the project is filmed without the template.
    bool enabled = true;
    // Where in the hero step the result frame lies, as a fraction of its duration.
    std::optional<double> heroPosition;
    // Absent: the template's goal decides (see usesTitles()).
    std::optional<bool> titles;
    std::optional<DirectedCut> direction;

    // A new style for `film`: full intensity, the template's backdrop, enabled, no hero position,
    // no explicit titles, no directed cut; it opens on the result for impact, rush, replay,
    // contrast and gallery.
    static FilmStyle madeFor(FilmTemplate film);
    // impact, rush, replay, contrast and gallery open on the result frame.
    static bool opensOnResult(FilmTemplate film);

    bool valid() const;
    bool usesTitles() const;

    // Applies `change` to the directed shot of `step`; nothing without a directed cut or a
    // shot for that step.
    void editShot(const QUuid& step, const std::function<void(ShotPlan&)>& change);

    static FilmStyle fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const FilmStyle&) const = default;
};

} // namespace kestrava
