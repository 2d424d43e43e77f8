/*
 * Holds the decisions made while a video is set up and derives from them what the planner is told.
 * A picked template outranks the stored goal: brief() and prompt() then take the goal from the
 * template. When templates are disabled, both return nothing and allowsFrames() refuses every
 * provider.
 */
#include "model/FilmChoice.h"

#include "model/FilmStyle.h"

namespace kestrava {

Json FilmChoice::Brief::toJson() const
{
    Json out = Json::object();
    putJson(out, "goal", goal);
    putJson(out, "template", filmTemplate);
    return out;
}

Json FilmChoice::Prompt::Option::toJson() const
{
    Json out = Json::object();
    putJson(out, "id", id);
    putJson(out, "brief", brief);
    return out;
}

Json FilmChoice::Prompt::toJson() const
{
    Json out = Json::object();
    putJson(out, "goal", goal);
    putJson(out, "templates", templates);
    return out;
}

FilmChoice FilmChoice::of(const FilmStyle& style)
{
    FilmChoice choice;
    choice.goal = templateGoal(style.filmTemplate);
    choice.filmTemplate = style.filmTemplate;
    choice.disabled = !style.enabled;
    return choice;
}

// Sets all three fields together, so the stored goal agrees with the template; the frame provider
// is left alone.
void FilmChoice::select(FilmTemplate film)
{
    filmTemplate = film;
    goal = templateGoal(film);
    disabled = false;
}

FilmTemplate FilmChoice::suggestion(const std::vector<DemoStep>& steps, bool hasMic) const
{
    // Other kinds of action count only towards the total number of steps.
    int interactions = 0;
    int zooms = 0;
    for (const auto& step : steps) {
        const auto kind = step.action.kind();
        if (kind == StepAction::Kind::hover || kind == StepAction::Kind::click || kind == StepAction::Kind::type)
            ++interactions;
        else if (kind == StepAction::Kind::zoom)
            ++zooms;
    }
    const auto n = steps.size();
    switch (goal) {
    case FilmGoal::hype:
        // The tests run in order: three clicks give rush whatever the length, while five steps
        // with two clicks give pulse.
        return interactions > 2 ? FilmTemplate::rush : n > 4 ? FilmTemplate::pulse : FilmTemplate::impact;
    case FilmGoal::cinematic:
        return zooms > 2 ? FilmTemplate::crane : interactions == 1 ? FilmTemplate::lift : FilmTemplate::orbit;
    case FilmGoal::founder:
        return hasMic ? FilmTemplate::firstTake : interactions <= 1 ? FilmTemplate::wide : FilmTemplate::desk;
    case FilmGoal::showcase:
        return zooms > 2 ? FilmTemplate::gallery : interactions > 1 ? FilmTemplate::stack : FilmTemplate::carousel;
    case FilmGoal::walkthrough:
        return interactions > 0 || hasMic ? FilmTemplate::follow
            : zooms <= 1                  ? FilmTemplate::overview
                                          : FilmTemplate::glide;
    }
    // Reached only when the goal holds a value outside its enumeration.
    return FilmTemplate::impact;
}

bool FilmChoice::allowsFrames(PlannerSource source) const
{
    // An unset provider equals no source, so frames stay blocked until one is named.
    return !disabled && source != PlannerSource::builtIn && frameProvider == source;
}

std::optional<FilmChoice::Brief> FilmChoice::brief() const
{
    if (disabled)
        return std::nullopt;
    // Without a template the goal still goes out, leaving the pick open.
    if (!filmTemplate)
        return Brief{goal, std::nullopt};
    return Brief{templateGoal(*filmTemplate), filmTemplate};
}

std::optional<FilmChoice::Prompt> FilmChoice::prompt() const
{
    if (disabled)
        return std::nullopt;
    Prompt prompt;
    std::vector<FilmTemplate> candidates;
    if (filmTemplate) {
        prompt.goal = templateGoal(*filmTemplate);
        candidates = {*filmTemplate};
    } else {
        prompt.goal = goal;
        candidates = goalOptions(goal);
    }
    const auto& catalog = filmCatalog();
    // goalOptions() can list templates that have no catalog entry, because those count as hype.
    // They are dropped here for want of a brief, so the list may end up empty.
    for (const auto film : candidates)
        if (const auto it = catalog.find(film); it != catalog.end())
            prompt.templates.push_back({film, it->second.brief});
    return prompt;
}

} // namespace kestrava
