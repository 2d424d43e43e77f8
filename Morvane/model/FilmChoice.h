#pragma once

#include "base/Json.h"
#include "model/DemoStep.h"
#include "model/FilmGoal.h"
#include "model/FilmTemplate.h"
#include "model/PlannerSource.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrava {

struct FilmStyle;

// The kind of video and camera template chosen while a video is set up.
struct FilmChoice {
    // The decided goal and template, as sent in direction requests.
    struct Brief {
        FilmGoal goal = FilmGoal::hype;
        std::optional<FilmTemplate> filmTemplate;

        Json toJson() const;
        bool operator==(const Brief&) const = default;
    };

    // The goal and the templates the AI may choose from.
    struct Prompt {
        struct Option {
            FilmTemplate id = FilmTemplate::impact;
            QString brief;

            Json toJson() const;
            bool operator==(const Option&) const = default;
        };

        FilmGoal goal = FilmGoal::hype;
        std::vector<Option> templates;

        Json toJson() const;
        bool operator==(const Prompt&) const = default;
    };

    FilmGoal goal = FilmGoal::hype;
    // None: left to the AI director or the suggestion.
    std::optional<FilmTemplate> filmTemplate;
    // Camera templates are off for this video.
    bool disabled = false;
    // The provider allowed to receive page frames; none: no provider may.
    std::optional<PlannerSource> frameProvider;

    // The choice a camera style stands for: its template with that template's goal, disabled when the style
    // is off, no frame provider.
    static FilmChoice of(const FilmStyle& style);

    // Picks `film`, takes its goal and switches templates back on.
    void select(FilmTemplate film);
    // The template to use when neither the user nor the AI chose one.
    FilmTemplate suggestion(const std::vector<DemoStep>& steps, bool hasMic) const;
    bool allowsFrames(PlannerSource source) const;
    std::optional<Brief> brief() const;
    std::optional<Prompt> prompt() const;

    bool operator==(const FilmChoice&) const = default;
};

} // namespace kestrava
