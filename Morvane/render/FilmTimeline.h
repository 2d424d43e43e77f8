#pragma once

#include "model/DemoScript.h"
#include "model/FilmStyle.h"
#include "model/InteractionEvent.h"
#include "model/ShotPlan.h"

#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace kestrava {

struct FilmShot;
struct FilmTitle;

// The plan of a camera-template film for one script: cuts, hero moment, opening, clicks,
// directed shots with their landings and music accents, title starts. Built once; all times
// are seconds on the video's timeline.
struct FilmTimeline {
    // The state of the timeline at one instant.
    struct Moment {
        int shot = 0;
        double time = 0;
        double sinceCut = 0;
        double untilCut = 0;
        double progress = 0;
        double shotProgress = 0;
        double openingRamp = 0;
        double contactPulse = 0;
        double contactReach = 0;
        double heroProximity = 0;

        bool operator==(const Moment&) const = default;
    };

    FilmStyle style;
    // Start of every scene, then the total duration.
    std::vector<double> cuts;
    double heroTime = 0;
    QUuid heroStep;
    // Length of the opening that shows the result first; 0 without one.
    double opening = 0;
    // Times of the clicks, in recording order.
    std::vector<double> contacts;
    // One entry per scene from here on.
    std::vector<std::optional<ShotPlan>> shots;
    std::vector<double> landings;
    std::vector<std::optional<double>> syncPoints;
    std::vector<double> titleStarts;
    bool hasOpeningTitle = false;
    bool hasClosingTitle = false;

    // None when the style is absent, off or invalid, or the script has no length.
    static std::optional<FilmTimeline> make(const std::optional<FilmStyle>& style, const DemoScript& script,
        const std::vector<InteractionEvent>& events, bool captions, const std::vector<double>& accents);

    double total() const { return cuts.empty() ? 0 : cuts.back(); }
    Moment moment(double t) const;
    // Plate number (1 hero, 2 and 3 the extra stills) → source time.
    std::map<int, double> plateTimes() const;
    // The camera pose at a moment.
    FilmShot choreography(const Moment& moment, bool portrait) const;
    // The title on screen at a time, if any.
    std::optional<FilmTitle> title(double t) const;
    // The template that films the scene: the directed camera when it names one, else the style's.
    FilmTemplate templateAt(int shot) const;
    // Index of the scene playing at `t` (the end instant belongs to the last scene).
    int sceneAt(double t) const;

    bool operator==(const FilmTimeline&) const = default;
};

} // namespace kestrava
