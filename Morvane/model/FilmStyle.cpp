/*
 * Creates, checks, edits and stores a project's camera style. Loading accepts numbers as they are,
 * so valid() must be called before the ranges can be relied on; it also covers the directed cut
 * when there is one.
 */
#include "model/FilmStyle.h"

namespace kestrava {

FilmStyle FilmStyle::madeFor(FilmTemplate film)
{
    FilmStyle style;
    style.filmTemplate = film;
    style.openOnResult = opensOnResult(film);
    style.intensity = 1;
    style.useBackdrop = true;
    style.enabled = true;
    return style;
}

bool FilmStyle::opensOnResult(FilmTemplate film)
{
    using T = FilmTemplate;
    return film == T::impact || film == T::rush || film == T::replay || film == T::contrast || film == T::gallery;
}

bool FilmStyle::valid() const
{
    if (direction && !direction->valid())
        return false;
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(intensity >= 0 && intensity <= 1))
        return false;
    return !heroPosition || (*heroPosition >= 0 && *heroPosition <= 1);
}

// An explicit choice wins, even an explicit false; otherwise founder and walkthrough templates go
// without titles.
bool FilmStyle::usesTitles() const
{
    if (titles)
        return *titles;
    const FilmGoal goal = templateGoal(filmTemplate);
    return goal == FilmGoal::hype || goal == FilmGoal::cinematic || goal == FilmGoal::showcase;
}

void FilmStyle::editShot(const QUuid& step, const std::function<void(ShotPlan&)>& change)
{
    if (!direction)
        return;
    // Uses find() rather than operator[], which would add a default shot for an unknown step. The
    // change is applied in place and not validated.
    if (const auto it = direction->shots.find(step); it != direction->shots.end())
        change(it->second);
}

// The optional keys are suggested, hero, heroPosition, titles and direction; the others are read
// as required.
FilmStyle FilmStyle::fromJson(const JsonReader& in)
{
    FilmStyle style;
    style.filmTemplate = in.get<FilmTemplate>("template");
    style.suggested = in.optional<FilmTemplate>("suggested");
    style.hero = in.optional<QUuid>("hero");
    style.openOnResult = in.get<bool>("openOnResult");
    style.intensity = in.get<double>("intensity");
    style.useBackdrop = in.get<bool>("useBackdrop");
    style.enabled = in.get<bool>("enabled");
    style.heroPosition = in.optional<double>("heroPosition");
    style.titles = in.optional<bool>("titles");
    style.direction = in.optional<DirectedCut>("direction");
    return style;
}

Json FilmStyle::toJson() const
{
    Json out = Json::object();
    putJson(out, "template", filmTemplate);
    putJson(out, "suggested", suggested);
    putJson(out, "hero", hero);
    putJson(out, "openOnResult", openOnResult);
    putJson(out, "intensity", intensity);
    putJson(out, "useBackdrop", useBackdrop);
    putJson(out, "enabled", enabled);
    putJson(out, "heroPosition", heroPosition);
    putJson(out, "titles", titles);
    putJson(out, "direction", direction);
    return out;
}

} // namespace kestrava
