#pragma once

#include "base/Json.h"
#include "model/FilmGoal.h"

#include <QString>

#include <map>
#include <vector>

namespace kestrava {

// The camera templates, in the order they are listed.
enum class FilmTemplate {
    impact,
    whip,
    pulse,
    rush,
    replay,
    orbit,
    grazing,
    lift,
    dolly,
    crane,
    firstTake,
    contrast,
    loupe,
    desk,
    wide,
    carousel,
    stack,
    sweep,
    macro,
    gallery,
    follow,
    spot,
    steps,
    glide,
    overview,
};

template <> struct JsonEnumNames<FilmTemplate> {
    static constexpr std::array<std::pair<FilmTemplate, std::string_view>, 25> names{{
        {FilmTemplate::impact, "impact"},
        {FilmTemplate::whip, "whip"},
        {FilmTemplate::pulse, "pulse"},
        {FilmTemplate::rush, "rush"},
        {FilmTemplate::replay, "replay"},
        {FilmTemplate::orbit, "orbit"},
        {FilmTemplate::grazing, "grazing"},
        {FilmTemplate::lift, "lift"},
        {FilmTemplate::dolly, "dolly"},
        {FilmTemplate::crane, "crane"},
        {FilmTemplate::firstTake, "firstTake"},
        {FilmTemplate::contrast, "contrast"},
        {FilmTemplate::loupe, "loupe"},
        {FilmTemplate::desk, "desk"},
        {FilmTemplate::wide, "wide"},
        {FilmTemplate::carousel, "carousel"},
        {FilmTemplate::stack, "stack"},
        {FilmTemplate::sweep, "sweep"},
        {FilmTemplate::macro, "macro"},
        {FilmTemplate::gallery, "gallery"},
        {FilmTemplate::follow, "follow"},
        {FilmTemplate::spot, "spot"},
        {FilmTemplate::steps, "steps"},
        {FilmTemplate::glide, "glide"},
        {FilmTemplate::overview, "overview"},
    }};
};

// One catalogue entry.
struct FilmDefinition {
    FilmTemplate id = FilmTemplate::impact;
    FilmGoal goal = FilmGoal::hype;
    QString name;
    // One-line description.
    QString detail;
    // Text given to the AI when it chooses a template.
    QString brief;

    static FilmDefinition fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const FilmDefinition&) const = default;
};

using FilmCatalog = std::map<FilmTemplate, FilmDefinition>;

// The catalogue read from "Films.json" in the resource folder, built once on first use
// (empty when the file is missing or malformed) and shared read-only afterwards.
const FilmCatalog& filmCatalog();

// Reads a catalogue file; empty when it is missing or any entry is malformed.
FilmCatalog loadFilmCatalog(const QString& path);

// The catalogue entry's goal; hype without an entry.
FilmGoal templateGoal(FilmTemplate film);
// The entry's name; without one, the stored name with only its first letter in capitals.
QString templateName(FilmTemplate film);
// The entry's detail; empty without one.
QString templateDetail(FilmTemplate film);

// The templates offered for a goal, in case order.
std::vector<FilmTemplate> goalOptions(FilmGoal goal);

} // namespace kestrava
