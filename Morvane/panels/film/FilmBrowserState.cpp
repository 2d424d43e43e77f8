#include "panels/film/FilmBrowserState.h"

#include "model/EnumCases.h"
#include "model/FilmTemplate.h"

namespace kestrava {

QString FilmBrowserState::goalWord(FilmGoal goal)
{
    const QString name = storedName(goal);
    return name.left(1).toUpper() + name.mid(1);
}

bool FilmBrowserState::aiPicks(PlannerSource source, bool needsSignIn)
{
    return source != PlannerSource::builtIn && !needsSignIn;
}

QString FilmBrowserState::buttonLabel(const FilmChoice& choice, bool aiPicks)
{
    if (choice.disabled)
        return QStringLiteral("Original");
    const QString what = choice.filmTemplate ? templateName(*choice.filmTemplate)
        : aiPicks                            ? QStringLiteral("AI pick")
                                             : QStringLiteral("Auto");
    return goalWord(choice.goal) + QString::fromUtf8(" · ") + what;
}

FilmChoice FilmBrowserState::written(const FilmChoice& previous, FilmChoice picked)
{
    picked.frameProvider = picked.disabled ? std::nullopt : previous.frameProvider;
    return picked;
}

std::optional<FilmTemplate> FilmBrowserState::current() const
{
    if (selection.goal != goal || selection.disabled)
        return std::nullopt;
    return selection.filmTemplate;
}

FilmTemplate FilmBrowserState::preview() const
{
    if (audition)
        return *audition;
    if (const std::optional<FilmTemplate> chosen = current())
        return *chosen;
    return allCases<FilmTemplate>()[std::size_t(goal) * 5];
}

FilmBrowserState::RowLook FilmBrowserState::look(FilmTemplate film) const
{
    if (current() == film)
        return RowLook::selected;
    return preview() == film ? RowLook::previewed : RowLook::plain;
}

FilmBrowserState::Face FilmBrowserState::original() const
{
    if (selection.disabled)
        return {QStringLiteral("Original"), true};
    return {QStringLiteral("Use original"), false};
}

FilmBrowserState::Face FilmBrowserState::automatic() const
{
    const bool chosen = !selection.disabled && !selection.filmTemplate && selection.goal == goal;
    if (!usesAI)
        return {QStringLiteral("Auto"), chosen};
    return {chosen ? QStringLiteral("AI pick") : QStringLiteral("Use AI pick"), chosen};
}

QString FilmBrowserState::footer() const
{
    if (usesAI)
        return QStringLiteral("AI can choose from the five ") + goalWord(goal)
            + QStringLiteral(" templates as it writes the script.");
    return QStringLiteral("Auto picks from ") + goalWord(goal) + QStringLiteral(" using the scenes in your video.");
}

FilmChoice FilmBrowserState::flat() const
{
    return FilmChoice{goal, std::nullopt, true, std::nullopt};
}

FilmChoice FilmBrowserState::automaticChoice() const
{
    return FilmChoice{goal, std::nullopt, false, std::nullopt};
}

FilmChoice FilmBrowserState::pick(FilmTemplate film) const
{
    return FilmChoice{goal, film, false, std::nullopt};
}

} // namespace kestrava
