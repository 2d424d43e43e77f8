#pragma once

#include "model/FilmChoice.h"
#include "model/PlannerSource.h"

#include <QString>

#include <optional>

namespace kestrava {

// What the template chooser shows for a choice: the button's text, and the browser's rows, header and footer for
// the goal shown and the template pointed at.
struct FilmBrowserState {
    enum class RowLook { selected, previewed, plain };

    struct Face {
        QString text;
        bool check = false;
    };

    // The choice when the browser opened.
    FilmChoice selection;
    // The AI writes the script and may choose the template.
    bool usesAI = false;
    FilmGoal goal = FilmGoal::hype;
    // The template last hovered or focused.
    std::optional<FilmTemplate> audition;

    // The goal's name with its first letter in capitals ("Hype").
    static QString goalWord(FilmGoal goal);
    // The AI may pick: any planner but the built-in one, when no sign-in is missing.
    static bool aiPicks(PlannerSource source, bool needsSignIn);
    // "Original", or the goal's word and the template, "AI pick" or "Auto" ("Founder · Auto").
    static QString buttonLabel(const FilmChoice& choice, bool aiPicks);
    // The value the button writes for a pick: it keeps the previous choice's frame provider unless the pick is flat.
    static FilmChoice written(const FilmChoice& previous, FilmChoice picked);

    // The selected template of the shown goal; none when another goal or the flat choice is selected.
    std::optional<FilmTemplate> current() const;
    // The template the preview plays: the auditioned one, else the current one, else the goal's first.
    FilmTemplate preview() const;
    RowLook look(FilmTemplate film) const;

    // The header button: "Original" with a check mark for the flat choice, else "Use original".
    Face original() const;
    // The footer's automatic-pick button, checked when the automatic choice of the shown goal is selected.
    Face automatic() const;
    QString footer() const;

    // The three kinds of choice for the shown goal.
    FilmChoice flat() const;
    FilmChoice automaticChoice() const;
    FilmChoice pick(FilmTemplate film) const;
};

} // namespace kestrava
