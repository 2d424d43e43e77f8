/*
 * Checks how a script of timed steps, its clicks and a film style become a timeline, and what that
 * timeline answers at given times. The helpers build the scripts, styles and directed shots, and
 * make() returns the timeline with its cuts, landings, hero and title flags settled. From there
 * moment() places a time in a scene and adds eased signals, choreography() turns that moment into
 * a camera pose, and title() gives the text on show. Expected values are worked out by hand in
 * seconds, so a changed constant in the timeline has to be changed here too.
 */
#include "render/FilmTimeline.h"

#include "render/FilmShot.h"
#include "render/FilmTitle.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

DemoStep step(double duration, std::optional<QString> caption = std::nullopt, StepAction action = {})
{
    DemoStep s;
    s.duration = duration;
    s.caption = std::move(caption);
    s.action = std::move(action);
    return s;
}

DemoScript scriptOf(std::vector<DemoStep> steps)
{
    DemoScript script;
    script.steps = std::move(steps);
    return script;
}

FilmStyle styleOf(FilmTemplate film, bool titles = false)
{
    FilmStyle style;
    style.filmTemplate = film;
    style.titles = titles;
    return style;
}

InteractionEvent click(double at)
{
    InteractionEvent event;
    event.timestamp = at;
    event.clicked = true;
    return event;
}

ShotPlan shotPlan(ShotPlan::Camera camera = ShotPlan::Camera::inherit, double strength = 1)
{
    ShotPlan plan;
    plan.observation = "The page";
    plan.camera = camera;
    plan.strength = strength;
    return plan;
}

// A style directing some steps of `script`.
FilmStyle directed(FilmStyle style, const DemoScript& script, std::map<int, ShotPlan> plans)
{
    DirectedCut cut;
    // Shots are keyed by step id, not by index, so the timeline has to be made from this same
    // script or a copy that keeps the ids.
    for (const auto& [index, plan] : plans)
        cut.shots[script.steps[std::size_t(index)].id] = plan;
    // The directed step with the lowest index becomes the hero, so plans must not be empty. Tests
    // that want another hero set it afterwards.
    cut.hero = script.steps[std::size_t(plans.begin()->first)].id;
    style.direction = cut;
    return style;
}

FilmTimeline make(const FilmStyle& style, const DemoScript& script, const std::vector<InteractionEvent>& events = {},
    bool captions = true, const std::vector<double>& accents = {})
{
    auto film = FilmTimeline::make(style, script, events, captions, accents);
    // A missing timeline is recorded as a failure, and the empty one returned instead lets the
    // test run on without reading an empty optional.
    EXPECT_TRUE(film.has_value());
    return film.value_or(FilmTimeline{});
}

double ease(double x)
{
    // A fifth-degree curve that is flat at both ends: 0 gives 0, 0.5 gives 0.5, 0.8 gives 0.94208.
    // The clamp makes values outside 0…1 hold the end values, which several expectations below
    // rely on.
    const double c = std::clamp(x, 0.0, 1.0);
    return c * c * c * (c * (c * 6 - 15) + 10);
}

} // namespace

TEST(FilmTimelineTest, NoTimelineForAnAbsentOffOrInvalidStyleOrAScriptWithoutLength)
{
    const DemoScript script = scriptOf({step(2), step(3)});
    // These cases call FilmTimeline::make directly, since the helper above treats a missing
    // timeline as a failure.
    EXPECT_FALSE(FilmTimeline::make(std::nullopt, script, {}, true, {}));
    FilmStyle off = styleOf(FilmTemplate::orbit);
    off.enabled = false;
    EXPECT_FALSE(FilmTimeline::make(off, script, {}, true, {}));
    FilmStyle invalid = styleOf(FilmTemplate::orbit);
    invalid.intensity = 1.5;
    EXPECT_FALSE(FilmTimeline::make(invalid, script, {}, true, {}));
    // The intensity goes back into range so that the hero position is the one invalid value left.
    invalid.intensity = 1;
    invalid.heroPosition = -0.1;
    EXPECT_FALSE(FilmTimeline::make(invalid, script, {}, true, {}));
    EXPECT_FALSE(FilmTimeline::make(styleOf(FilmTemplate::orbit), scriptOf({}), {}, true, {}));
    EXPECT_FALSE(FilmTimeline::make(styleOf(FilmTemplate::orbit), scriptOf({step(0), step(0)}), {}, true, {}));
}

TEST(FilmTimelineTest, ASingleSceneFilmHasTwoCutsAndItsPlatesInsideThatScene)
{
    const FilmTimeline film
        = make(styleOf(FilmTemplate::carousel, true), scriptOf({step(3, "Wait", StepAction::Wait{})}));
    EXPECT_EQ(film.cuts, (std::vector<double>{0, 3}));
    const auto plates = film.plateTimes();
    ASSERT_EQ(plates.size(), 2u);
    // With one scene both plates come from it, at 1.56 s and 1.92 s. Plate 1 is absent because the
    // film has no opening.
    EXPECT_DOUBLE_EQ(plates.at(2), 0.52 * 3);
    EXPECT_DOUBLE_EQ(plates.at(3), 3 - 0.36 * 3);
    // The scene has a caption and ends in a wait, but a closing title also needs at least three
    // steps.
    EXPECT_FALSE(film.hasClosingTitle);
    EXPECT_EQ(film.shots.size(), 1u);
    EXPECT_EQ(film.landings, (std::vector<double>{1.5}));
}

TEST(FilmTimelineTest, PlatesSitInTheSecondAndLastScenesAndTheHeroPlateNeedsAnOpening)
{
    FilmStyle style = styleOf(FilmTemplate::stack);
    style.openOnResult = true;
    const FilmTimeline film = make(style, scriptOf({step(3), step(2), step(4)}));
    // 15.5 % of the 9 s film would be 1.395 s, so the upper limit of 1.24 s applies.
    EXPECT_DOUBLE_EQ(film.opening, 1.24);
    const auto plates = film.plateTimes();
    EXPECT_DOUBLE_EQ(plates.at(1), film.heroTime);
    // The cuts lie at 0, 3, 5 and 9, which puts plate 2 at 4.04 s in the second scene and plate 3
    // at 7.56 s in the last.
    EXPECT_DOUBLE_EQ(plates.at(2), 3 + 0.52 * 2);
    EXPECT_DOUBLE_EQ(plates.at(3), 9 - 0.36 * 4);
    // The orbit template asks for no side plates, and without an opening there is no hero plate
    // either.
    EXPECT_TRUE(make(styleOf(FilmTemplate::orbit), scriptOf({step(3), step(2)})).plateTimes().empty());
}

TEST(FilmTimelineTest, OnlyScenesFrom1_05To5_2SecondsWithACaptionAndNoEffectsCarryTitles)
{
    struct Case {
        double duration;
        std::optional<QString> caption;
        bool effects;
        bool captions;
        bool titled;
    };
    // Both limits count as inside: 1.05 s and 5.2 s carry a title. A caption of nothing but white
    // space counts as no caption.
    const Case cases[] = {
        {1.0, "Hello", false, true, false},
        {6.0, "Hello", false, true, false},
        {1.05, "Hello", false, true, true},
        {5.2, "Hello", false, true, true},
        {3.0, " \n ", false, true, false},
        {3.0, std::nullopt, false, true, false},
        {3.0, "Hello", true, true, false},
        {3.0, "Hello", false, false, false},
    };
    for (const Case& c : cases) {
        DemoStep first = step(c.duration, c.caption);
        if (c.effects)
            first.effects.push_back(StepEffect{});
        const FilmTimeline film = make(styleOf(FilmTemplate::impact, true), scriptOf({first, step(2)}), {}, c.captions);
        EXPECT_EQ(film.hasOpeningTitle, c.titled) << c.duration;
    }
    // The opening title needs the first click to come after the first scene.
    const DemoScript script = scriptOf({step(2, "Hello"), step(2)});
    // The first scene ends at 2 s. A click at 1.9 s falls inside it and removes the title, while
    // one exactly on the cut belongs to the next scene.
    EXPECT_FALSE(make(styleOf(FilmTemplate::impact, true), script, {click(1.9)}).hasOpeningTitle);
    EXPECT_TRUE(make(styleOf(FilmTemplate::impact, true), script, {click(2.0)}).hasOpeningTitle);
    EXPECT_FALSE(make(styleOf(FilmTemplate::impact, false), script).hasOpeningTitle);
}

TEST(FilmTimelineTest, TheClosingTitleNeedsThreeStepsAFinalWaitAndNoLateClickOrTake)
{
    const DemoScript script = scriptOf({step(2), step(2), step(3, "Try it", StepAction::Wait{})});
    const FilmStyle style = styleOf(FilmTemplate::impact, true);
    EXPECT_TRUE(make(style, script).hasClosingTitle);
    // The final scene starts at 2 + 2 = 4 s, so a click at 3.9 s is still early enough and one at
    // 4.0 s is too late.
    EXPECT_TRUE(make(style, script, {click(3.9)}).hasClosingTitle);
    EXPECT_FALSE(make(style, script, {click(4.0)}).hasClosingTitle);
    DemoScript take = script;
    // Setting a capture turns the script into a take; the steps stay the same, so this alone
    // removes the title.
    take.capture = CaptureSource{};
    EXPECT_FALSE(make(style, take).hasClosingTitle);
    DemoScript two = scriptOf({step(2), step(3, "Try it", StepAction::Wait{})});
    EXPECT_FALSE(make(style, two).hasClosingTitle);
    DemoScript notWait = script;
    notWait.steps.back().action = StepAction::Navigate{};
    EXPECT_FALSE(make(style, notWait).hasClosingTitle);
}

TEST(FilmTimelineTest, AClickedSceneTakesTheCaptionPlacementAndNaturalFramingAndWhipsNeverFollowEachOther)
{
    const DemoScript script = scriptOf({step(3, "One"), step(3, "Two"), step(3, "Three"), step(3, "Four")});
    ShotPlan side = shotPlan();
    side.title = ShotPlan::Title::side;
    side.framing = ShotPlan::Framing::detail;
    side.transition = ShotPlan::Transition::whip;
    const FilmStyle style
        = directed(styleOf(FilmTemplate::impact, true), script, {{0, side}, {1, side}, {2, side}, {3, side}});
    // The click at 4.0 s lies in the second scene, 3 s to 6 s, so the changes to title and framing
    // are expected there and not in the third.
    const FilmTimeline film = make(style, script, {click(4.0)});
    ASSERT_EQ(film.shots.size(), 4u);
    // A whip needs a scene before it, so the first becomes a cut. The third becomes a cut because
    // the second is a whip, and the fourth may whip again: the rule looks at the transition
    // settled on, not at the one asked for.
    EXPECT_EQ(film.shots[0]->transition, ShotPlan::Transition::cut);
    EXPECT_EQ(film.shots[1]->transition, ShotPlan::Transition::whip);
    EXPECT_EQ(film.shots[2]->transition, ShotPlan::Transition::cut);
    EXPECT_EQ(film.shots[3]->transition, ShotPlan::Transition::whip);
    EXPECT_EQ(film.shots[1]->title, ShotPlan::Title::caption);
    EXPECT_EQ(film.shots[1]->framing, ShotPlan::Framing::natural);
    EXPECT_EQ(film.shots[2]->title, ShotPlan::Title::side);
    EXPECT_EQ(film.shots[2]->framing, ShotPlan::Framing::detail);
}

TEST(FilmTimelineTest, AnEditedCaptionClearsTheHeadlineWrittenForTheOldOne)
{
    const DemoScript script = scriptOf({step(3, "New words"), step(3, "Same")});
    ShotPlan first = shotPlan();
    first.headline = "Old headline";
    first.originalCaption = "Old words";
    ShotPlan second = first;
    second.originalCaption = "Same";
    // The plans differ in originalCaption alone. The first no longer matches its step's caption
    // and loses its headline; the second still matches and keeps it.
    const FilmTimeline film = make(directed(styleOf(FilmTemplate::impact), script, {{0, first}, {1, second}}), script);
    EXPECT_EQ(film.shots[0]->headline, "");
    EXPECT_EQ(film.shots[1]->headline, "Old headline");
}

TEST(FilmTimelineTest, LandingsSnapToTheNearestAccentWithinTheTolerance)
{
    // A 1 s scene: tolerance 0.18 s, so of accents 0.15 s and 0.2 s from the target only the first counts.
    const DemoScript script = scriptOf({step(1), step(2)});
    const FilmStyle style = directed(styleOf(FilmTemplate::impact), script, {{0, shotPlan()}, {1, shotPlan()}});
    // The accents are deliberately out of order, so the nearest one has to be found by distance
    // and not by position.
    const FilmTimeline film = make(style, script, {}, true, {0.7, 0.35, 1.1, 2.3});
    EXPECT_DOUBLE_EQ(film.landings[0], 0.35);
    EXPECT_EQ(film.syncPoints[0], 0.35);
    // No accent lies within 0.16 s of the film's start, so the first title begins on the cut
    // itself.
    EXPECT_DOUBLE_EQ(film.titleStarts[0], 0);
    // The second scene runs from 1 s to 3 s and aims at 2.0. The accent at 2.3 is 0.3 s away,
    // beyond the tolerance even in this longer scene, so the landing stays and there is no sync
    // point.
    EXPECT_DOUBLE_EQ(film.landings[1], 2.0);
    EXPECT_EQ(film.syncPoints[1], std::nullopt);
    // The first accent within 0.16 s of the cut starts the title.
    EXPECT_DOUBLE_EQ(film.titleStarts[1], 1.1);
    // Without a directed shot no accent is used.
    const FilmTimeline plain = make(styleOf(FilmTemplate::impact), script, {}, true, {0.5, 1.05});
    EXPECT_EQ(plain.landings, (std::vector<double>{0.5, 2.0}));
    EXPECT_EQ(plain.syncPoints, (std::vector<std::optional<double>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(plain.titleStarts, (std::vector<double>{0, 1}));
}

TEST(FilmTimelineTest, TheHeroIsTheDirectedOrChosenStepElseTheLastClickedZoomOrFinalScene)
{
    const DemoScript zooms = scriptOf({step(2), step(3, {}, StepAction::Zoom{}), step(2)});
    FilmTimeline film = make(styleOf(FilmTemplate::impact), zooms);
    // Without clicks the zoom step is preferred to the final scene, and the hero falls 68 % into
    // it, at 4.04 s.
    EXPECT_EQ(film.heroStep, zooms.steps[1].id);
    EXPECT_DOUBLE_EQ(film.heroTime, 2 + 0.68 * 3);

    const DemoScript short_ = scriptOf({step(2), step(0.5)});
    film = make(styleOf(FilmTemplate::impact), short_);
    EXPECT_EQ(film.heroStep, short_.steps[1].id);
    EXPECT_DOUBLE_EQ(film.heroTime, 2 + 0.34);

    // The last click picks its scene; the latest click in it lands the hero 0.53 s later.
    film = make(styleOf(FilmTemplate::impact), zooms, {click(0.5), click(5.2), click(5.3)});
    EXPECT_EQ(film.heroStep, zooms.steps[2].id);
    EXPECT_DOUBLE_EQ(film.heroTime, 5.3 + 0.53);
    // 6.9 + 0.53 would be 7.43, past the film's end at 7 s, so the time is held 0.06 s before the
    // end of the scene.
    film = make(styleOf(FilmTemplate::impact), zooms, {click(6.9)});
    EXPECT_DOUBLE_EQ(film.heroTime, 7 - 0.06);

    // A chosen hero with its position.
    FilmStyle chosen = styleOf(FilmTemplate::impact);
    chosen.hero = zooms.steps[0].id;
    chosen.heroPosition = 1;
    film = make(chosen, zooms);
    EXPECT_EQ(film.heroStep, zooms.steps[0].id);
    // Position 1 means the end of the chosen scene, and the same margin of 0.06 s moves it back to
    // 1.94 s.
    EXPECT_DOUBLE_EQ(film.heroTime, 2 - 0.06);

    // The director's hero lands at its shot's landing (the style's position overrides it).
    ShotPlan plan = shotPlan();
    // A quarter into the last scene, which runs from 5 s to 7 s, is 5.5 s.
    plan.at = 0.25;
    FilmStyle style = directed(styleOf(FilmTemplate::impact), zooms, {{2, plan}});
    style.direction->hero = zooms.steps[2].id;
    film = make(style, zooms);
    EXPECT_EQ(film.heroStep, zooms.steps[2].id);
    EXPECT_DOUBLE_EQ(film.heroTime, 5 + 0.5);
    style.heroPosition = 0.5;
    // The style's own hero wins over the director's, and its position of 0.5 is measured in the
    // newly chosen scene, 0 s to 2 s.
    style.hero = zooms.steps[0].id;
    film = make(style, zooms);
    EXPECT_EQ(film.heroStep, zooms.steps[0].id);
    EXPECT_DOUBLE_EQ(film.heroTime, 1);
}

TEST(FilmTimelineTest, TheOpeningNeedsOpenOnResultAndRoomBeforeTheFirstClick)
{
    FilmStyle style = styleOf(FilmTemplate::impact);
    style.openOnResult = true;
    const DemoScript script = scriptOf({step(3), step(3), step(3)});
    EXPECT_DOUBLE_EQ(make(style, script).opening, 1.24);
    // A first click at 0.4 s leaves 0.28 s < 0.38 s.
    EXPECT_DOUBLE_EQ(make(style, script, {click(0.4)}).opening, 0);
    // The opening stops 0.12 s before the first click: 1.0 − 0.12 = 0.88. By the same margin the
    // click at 0.4 s leaves too little, and the opening is dropped, not shortened.
    EXPECT_DOUBLE_EQ(make(style, script, {click(1.0)}).opening, 0.88);
    // Short films: 15.5 % of the length.
    EXPECT_DOUBLE_EQ(make(style, scriptOf({step(2), step(2)})).opening, 0.155 * 4);
    style.openOnResult = false;
    EXPECT_DOUBLE_EQ(make(style, script).opening, 0);
}

TEST(FilmTimelineTest, MomentsClampTimeAndGiveTheEasedSignals)
{
    FilmStyle style = styleOf(FilmTemplate::impact);
    style.openOnResult = true;
    const DemoScript script = scriptOf({step(3), step(3), step(3)});
    const FilmTimeline film = make(style, script);

    const auto end = film.moment(9);
    // The end of the film still belongs to the last scene; there is no scene 3 to move on to.
    EXPECT_EQ(end.shot, 2);
    EXPECT_DOUBLE_EQ(end.untilCut, 0);
    EXPECT_DOUBLE_EQ(end.sinceCut, 3);
    EXPECT_DOUBLE_EQ(end.progress, 1);
    const auto before = film.moment(-2);
    EXPECT_DOUBLE_EQ(before.time, 0);
    EXPECT_EQ(before.shot, 0);
    const auto cut = film.moment(3);
    // A time exactly on a cut belongs to the scene that starts there.
    EXPECT_EQ(cut.shot, 1);
    EXPECT_DOUBLE_EQ(cut.sinceCut, 0);
    EXPECT_NEAR(film.moment(4.5).shotProgress, 0.5, 1e-9);

    // No clicks: full reach, no pulse.
    for (double t : {0.0, 2.0, 7.5}) {
        EXPECT_DOUBLE_EQ(film.moment(t).contactReach, 1);
        EXPECT_DOUBLE_EQ(film.moment(t).contactPulse, 0);
    }
    // The opening ramp eases out over min(0.28 × opening, 0.17) s before its end.
    EXPECT_DOUBLE_EQ(film.moment(0).openingRamp, 1);
    // 0.28 × 1.24 is 0.347, so the 0.17 s limit applies, and halfway through that ramp, 0.085 s
    // before the opening ends, the eased value is 0.5.
    EXPECT_NEAR(film.moment(1.24 - 0.085).openingRamp, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(film.moment(1.3).openingRamp, 0);
    EXPECT_DOUBLE_EQ(film.moment(film.heroTime).heroProximity, 1);
    // The proximity falls to zero over 1.14 s, so half of that distance gives 0.5.
    EXPECT_NEAR(film.moment(film.heroTime - 0.57).heroProximity, 0.5, 1e-12);

    const FilmTimeline clicked = make(styleOf(FilmTemplate::impact), script, {click(2), click(6)});
    EXPECT_DOUBLE_EQ(clicked.moment(2).contactPulse, 1);
    // The pulse starts at 1 on the click and fades over 0.49 s.
    EXPECT_NEAR(clicked.moment(2.245).contactPulse, 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(clicked.moment(2.2).contactReach, 1);
    // The reach stays full for 0.24 s after the click and then eases out over 0.52 s; at 2.5 s it
    // is halfway, 0.26 s into the fall.
    EXPECT_NEAR(clicked.moment(2.5).contactReach, 1 - ease(0.26 / 0.52), 1e-12);
    // The reach stays at 0 between the clicks at 2 s and 6 s.
    EXPECT_DOUBLE_EQ(clicked.moment(4).contactReach, 0);
}

TEST(FilmChoreographyTest, IntensityZeroOrStrengthZeroGivesTheNeutralPose)
{
    const DemoScript script = scriptOf({step(3), step(3), step(3)});
    // The cast walks the templates by number, so it relies on the enumerators running from 0 to 24
    // without gaps; the count has to grow with them.
    for (int index = 0; index < 25; ++index) {
        FilmStyle style = styleOf(FilmTemplate(index));
        style.intensity = 0;
        const FilmTimeline film = make(style, script, {click(1)});
        for (double t : {0.0, 1.0, 4.4, 9.0})
            EXPECT_EQ(film.choreography(film.moment(t), false), FilmShot{}) << index << " at " << t;
    }
    ShotPlan flat = shotPlan(ShotPlan::Camera::orbit, 0);
    flat.transition = ShotPlan::Transition::whip;
    const FilmStyle style = directed(styleOf(FilmTemplate::grazing), script, {{0, flat}, {1, flat}, {2, flat}});
    // The intensity is left alone here, so the strength of 0 in each shot has to cancel both the
    // orbit move and the whip. 3.05 s lies just behind a cut, where a whip would show.
    const FilmTimeline film = make(style, script);
    // The times after 5 s are taken as portrait, so both canvas shapes are covered.
    for (double t : {0.1, 3.05, 5.99, 7.0})
        EXPECT_EQ(film.choreography(film.moment(t), t > 5), FilmShot{}) << t;
}

TEST(FilmChoreographyTest, WhipSwingsFromPlusToMinus33DegreesAndAlternatesSides)
{
    const FilmTimeline film = make(styleOf(FilmTemplate::whip), scriptOf({step(3), step(3), step(3)}));
    const auto yaw = [&](double t) { return film.choreography(film.moment(t), false).yaw; };
    EXPECT_NEAR(yaw(0), 33, 1e-9);
    EXPECT_NEAR(yaw(1.5), 0, 1e-9);
    // The second scene runs the other way, starting at −33 and ending at +33 degrees.
    EXPECT_NEAR(yaw(3), -33, 1e-9);
    EXPECT_NEAR(yaw(4.5), 0, 1e-9);
    // At exactly 6 s the third scene has begun, so the end of the second is read a hair before the
    // cut, with a wider tolerance.
    EXPECT_NEAR(yaw(6 - 1e-9), 33, 1e-6);
    const FilmShot start = film.choreography(film.moment(0), false);
    EXPECT_NEAR(start.zoom, 1.04 - 0.19, 1e-12);
    EXPECT_NEAR(start.x, 0.13, 1e-12);
    EXPECT_NEAR(start.focusBlur, 0.8, 1e-12);
    EXPECT_EQ(start.sweep, -1);
}

TEST(FilmChoreographyTest, TemplateFormulasAtKnownMoments)
{
    // Three 3 s scenes, no clicks (contact reach 1, pulse 0), no titles, intensity 1.
    const DemoScript script = scriptOf({step(3), step(3), step(3)});
    struct Case {
        FilmTemplate film;
        double t;
        FilmShot expected;
    };
    // At p = 0.5 sp is 1 and cp is 0. Terms in cp vanish there, leaving the crane, for example, at
    // zoom 0.93 + 0.17 = 1.10 with no tilt.
    const double p = 4.5 / 9; // film-wide progress at 4.5 s
    const double sp = std::sin(M_PI * p), cp = std::cos(M_PI * p);
    const Case cases[] = {
        {FilmTemplate::dolly, 4.5,
            {22 * (1 - p), 9 * (1 - p), 0, 0.78 + 0.48 * ease(p), 0, 0, 0.57 * p, 0.16 * p, 0.4 * (1 - p), 0, -1, 0}},
        {FilmTemplate::crane, 4.5,
            {-14 * cp, 37 * cp, 5 * cp, 0.93 + 0.17 * sp, 0, 0.047 * cp, 0.18, 0.16 * sp, 0.72 * std::abs(cp), 0, -1,
                0}},
        {FilmTemplate::stack, 4.5,
            {25 - 10 * p, 18 * cp, 3.7, 0.79 + 0.13 * sp, -0.046, 0.025, 0, 0, 0.28, 0, -1, 0.78 + 0.22 * cp}},
        {FilmTemplate::sweep, 4.5, {8 * cp, -4, 0, 0.96 + 0.034 * sp, 0, 0, 0, 0, 0, 0, 1.66 * p - 0.33, 0}},
        {FilmTemplate::spot, 4.5, {0, 0, 0, 1.02, 0, 0, 0.12, 0.41, 0.29, 0, -1, 0}},
        {FilmTemplate::overview, 4.5, {0, 8 * (1 - p), 0, 0.84 + 0.065 * p, 0, -0.015, 0, 0, 0, 0, -1, 0}},
        // Right after a cut the settle term c is 1.
        {FilmTemplate::steps, 3.0, {0, 12, 0, 0.89, 0, -0.036, 0.08, 0, 0, 0, -1, 0}},
        {FilmTemplate::rush, 3.0,
            {-22, 11, -3, 0.83 + 0.13 * (1 - ease(std::abs(3.0 - 6 - 0.68 * 3) / 1.14)), -0.035, 0, 0.24, 0, 0.55, 0,
                -1, 1}},
        // Mid-shot of scene 1 (side −1): cos(π C) = 0.
        {FilmTemplate::glide, 4.5, {0, 3, 0, 0.96 + 0.07 * sp, 0, 0, 0, 0, 0, 0, -1, 0}},
        {FilmTemplate::desk, 4.5, {22 - 11 * p, 5 * sp - 13, 1.5, 1.06 + 0.05 * sp, 0.023, 0, 0.17, 0, 0.31, 0, -1, 0}},
    };
    for (const Case& c : cases) {
        const FilmTimeline film = make(styleOf(c.film), script);
        // The hero defaults to 6 + 0.68 × 3 = 8.04 s in this script, which is the time the rush
        // case measures its distance from; 3.0 s is too far away, so its zoom stays at 0.83.
        const FilmShot got = film.choreography(film.moment(c.t), false);
        const double* a = &got.yaw;
        const double* b = &c.expected.yaw;
        // The twelve values are compared in declaration order from yaw on, so a field added to
        // FilmShot or moved in it shifts the expected lists and the field numbers in the message.
        for (int field = 0; field < 12; ++field)
            EXPECT_NEAR(a[field], b[field], 1e-9) << int(c.film) << " field " << field;
    }
}

TEST(FilmChoreographyTest, PortraitCanvasesTurnLess)
{
    const FilmTimeline film = make(styleOf(FilmTemplate::dolly), scriptOf({step(3), step(3)}));
    const FilmShot wide = film.choreography(film.moment(1), false);
    const FilmShot tall = film.choreography(film.moment(1), true);
    EXPECT_NEAR(tall.yaw, wide.yaw * 0.78, 1e-12);
    EXPECT_NEAR(tall.pitch, wide.pitch * 0.62, 1e-12);
    // Zoom is scaled by its distance from 1 and not as a whole: about 0.797 in landscape becomes
    // about 0.850 in portrait.
    EXPECT_NEAR(tall.zoom - 1, 0.74 * (wide.zoom - 1), 1e-12);
}

TEST(FilmChoreographyTest, ANamedCameraUsesTheLandingPhaseAndInheritTheFilmWideProgress)
{
    const DemoScript script = scriptOf({step(4), step(4)});
    ShotPlan dolly = shotPlan(ShotPlan::Camera::dolly);
    // The second scene runs from 4 s to 8 s, so the landing is at 4 + 0.25 × 4 = 5 s. The phase
    // reaches 0.5 there although only a quarter of the scene has passed.
    dolly.at = 0.25;
    FilmTimeline film = make(directed(styleOf(FilmTemplate::spot), script, {{1, dolly}}), script);
    EXPECT_DOUBLE_EQ(film.landings[1], 5);
    EXPECT_EQ(film.templateAt(1), FilmTemplate::dolly);
    EXPECT_EQ(film.templateAt(0), FilmTemplate::spot);
    // Phase 0.5 at the landing: yaw 22 × (1 − 0.5).
    EXPECT_NEAR(film.choreography(film.moment(5), false).yaw, 11, 1e-9);
    EXPECT_NEAR(film.choreography(film.moment(4), false).yaw, 22, 1e-9);

    film = make(directed(styleOf(FilmTemplate::dolly), script, {{1, shotPlan()}}), script);
    EXPECT_EQ(film.templateAt(1), FilmTemplate::dolly);
    // An inherited camera counts through the whole film: 5 of 8 s have gone, which leaves a yaw of
    // 22 × 0.375 = 8.25 degrees.
    EXPECT_NEAR(film.choreography(film.moment(5), false).yaw, 22 * (1 - 5.0 / 8), 1e-9);
}

TEST(FilmChoreographyTest, TheLandingPunchSparesWideAndOverviewAndGrowsWithASyncPoint)
{
    const DemoScript script = scriptOf({step(4), step(4)});
    const auto zoomAtLanding = [&](ShotPlan::Camera camera, std::vector<double> accents) {
        const FilmTimeline film
            = make(directed(styleOf(FilmTemplate::spot), script, {{0, shotPlan(camera)}}), script, {}, true, accents);
        // The zoom is read at the landing the timeline settled on, so an accent that moves the
        // landing moves the sample with it.
        return film.choreography(film.moment(film.landings[0]), false).zoom;
    };
    // Wide at phase 0.5: F = 1 − ease(0.8).
    EXPECT_NEAR(zoomAtLanding(ShotPlan::Camera::wide, {}), 0.91 + 0.78 * (1 - ease(0.8)), 1e-12);
    EXPECT_NEAR(zoomAtLanding(ShotPlan::Camera::spot, {}), 1.02 * 1.057, 1e-12);
    // The accent at 2.1 s is close enough to the target of 2 s to become a sync point, and the
    // factor rises from 1.057 to 1.11.
    EXPECT_NEAR(zoomAtLanding(ShotPlan::Camera::spot, {2.1}), 1.02 * 1.11, 1e-12);
}

TEST(FilmChoreographyTest, DetailFramingOnlyWithTheCaptionPlacement)
{
    const DemoScript script = scriptOf({step(3, "Pricing"), step(3)});
    const auto zoom = [&](ShotPlan::Title title, std::optional<ShotPlan::Framing> framing) {
        ShotPlan plan = shotPlan();
        plan.title = title;
        plan.framing = framing;
        const FilmTimeline film = make(directed(styleOf(FilmTemplate::spot, true), script, {{0, plan}}), script);
        return film.choreography(film.moment(0.2), false).zoom;
    };
    // The landing is at 1.5 s and the last push starts 0.47 s before it. At 0.2 s the ease is
    // clamped to 0, leaving 1 + 0.68 × 0.71 = 1.4828.
    EXPECT_NEAR(zoom(ShotPlan::Title::caption, ShotPlan::Framing::detail),
        1 + 0.68 * (0.29 * ease((0.2 - 1.5 + 0.47) / 0.47) + 0.71), 1e-12);
    // For the other placements the detail framing has to give the same zoom as no framing at all.
    EXPECT_DOUBLE_EQ(zoom(ShotPlan::Title::side, ShotPlan::Framing::detail), zoom(ShotPlan::Title::side, std::nullopt));
    EXPECT_DOUBLE_EQ(
        zoom(ShotPlan::Title::punch, ShotPlan::Framing::detail), zoom(ShotPlan::Title::punch, std::nullopt));
}

TEST(FilmChoreographyTest, TitlesMakeRoomUpInPortraitAndRightForCinematicLandscape)
{
    const DemoScript script = scriptOf({step(3, "Pricing plans"), step(3)});
    ShotPlan side = shotPlan();
    side.title = ShotPlan::Title::side;
    const FilmTimeline film = make(directed(styleOf(FilmTemplate::spot, true), script, {{0, side}}), script);
    const auto title = film.title(0.5);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->goal, FilmGoal::cinematic);
    const double W = title->weight;
    // Full weight matters for the offsets below, which are then the whole amount a title asks for.
    EXPECT_DOUBLE_EQ(W, 1);
    const FilmShot tall = film.choreography(film.moment(0.5), true);
    const FilmShot wide = film.choreography(film.moment(0.5), false);
    // The spot camera adds no shift of its own, so these offsets come from the title: upwards in
    // portrait, to the right in landscape.
    EXPECT_NEAR(tall.y, -0.102, 1e-12);
    EXPECT_NEAR(wide.x, 0.237, 1e-12);
    EXPECT_NEAR(wide.y, 0, 1e-12);
}

TEST(FilmTitleTest, DirectedTitlesFollowTheirPlacementAndFadeOnlyBetweenScenes)
{
    const DemoScript script = scriptOf({step(3, "One"), step(3, "Two"), step(3, "Three", StepAction::Wait{})});
    ShotPlan caption = shotPlan();
    caption.title = ShotPlan::Title::caption;
    ShotPlan punch = shotPlan();
    punch.title = ShotPlan::Title::punch;
    punch.headline = "Ship it";
    FilmTimeline film
        = make(directed(styleOf(FilmTemplate::spot, true), script, {{0, caption}, {1, punch}, {2, punch}}), script);
    // The timeline still counts an opening title here; the shot's caption placement then keeps
    // title() from returning one.
    EXPECT_TRUE(film.hasOpeningTitle);
    EXPECT_FALSE(film.title(0.5)) << "the caption placement shows no title, not even the opening";
    auto title = film.title(3.0);
    ASSERT_TRUE(title);
    // The title exists from the cut on but starts at weight 0 and fades in over 0.22 s, so 0.11 s
    // later it stands at half.
    EXPECT_DOUBLE_EQ(title->weight, 0);
    EXPECT_EQ(title->goal, FilmGoal::hype);
    EXPECT_EQ(title->headline, "Ship it");
    EXPECT_TRUE(title->directed);
    EXPECT_NEAR(film.title(3.11)->weight, 0.5, 1e-9);
    // The fade-out takes up the last 0.35 s of a scene: still 1 at its start and 0.5 halfway,
    // 0.175 s before the cut.
    EXPECT_NEAR(film.title(6 - 0.35)->weight, 1, 1e-12);
    EXPECT_NEAR(film.title(6 - 0.175)->weight, 0.5, 1e-9);
    // The last scene never fades out.
    title = film.title(9);
    ASSERT_TRUE(title);
    EXPECT_DOUBLE_EQ(title->weight, 1);
    EXPECT_TRUE(title->closing);

    film = make(directed(styleOf(FilmTemplate::spot, true), script, {{0, punch}}), script);
    EXPECT_DOUBLE_EQ(film.title(0)->weight, 1) << "the first scene has no fade-in";
}

TEST(FilmTitleTest, OpeningAndClosingTitlesAndTheReplayFades)
{
    const DemoScript script = scriptOf({step(2, "Hello"), step(3), step(3, "Bye", StepAction::Wait{})});
    FilmTimeline film = make(styleOf(FilmTemplate::impact, true), script);
    // Stops the test if either title is missing, since the lines below read the optional without
    // asking.
    ASSERT_TRUE(film.hasOpeningTitle && film.hasClosingTitle);
    EXPECT_DOUBLE_EQ(film.title(0)->weight, 1);
    EXPECT_NEAR(film.title(2 - 0.26)->weight, 0.5, 1e-9);
    // The middle scene has neither an opening nor a closing title, so nothing is returned there.
    EXPECT_FALSE(film.title(3));
    auto closing = film.title(5.0);
    ASSERT_TRUE(closing);
    EXPECT_TRUE(closing->closing);
    EXPECT_DOUBLE_EQ(closing->weight, 0);
    EXPECT_NEAR(film.title(5.23)->weight, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(film.title(8)->weight, 1);
    // Elapsed time counts from the start of the title's own scene at 5 s, not from the start of
    // the film.
    EXPECT_DOUBLE_EQ(film.title(7)->elapsed, 2);

    film = make(styleOf(FilmTemplate::replay, true), script);
    // With the replay template the titles are at weight 0 at both the first and the last instant,
    // with half weight 0.12 s inside either end, while impact holds full weight there.
    EXPECT_DOUBLE_EQ(film.title(0)->weight, 0);
    EXPECT_NEAR(film.title(0.12)->weight, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(film.title(8)->weight, 0);
    EXPECT_NEAR(film.title(8 - 0.12)->weight, 0.5, 1e-9);
}

TEST(FilmChoreographyTest, MidFilmPosesInNumbers)
{
    // At 4.5 s of three 3 s scenes: phase 0.5, no cut settle, no intro, no whip signal, no clicks.
    const DemoScript script = scriptOf({step(3), step(3), step(3)});
    // G is about −0.426, which gives orbit a yaw of about 14.5 degrees; its magnitude is used
    // where a value must not go negative. F is 0.05792, so the wide shot has nearly settled at
    // zoom 0.955.
    const double G = std::cos(0.64 * M_PI);
    const double F = 1 - ease(0.8);
    struct Case {
        FilmTemplate film;
        FilmShot expected;
    };
    const Case cases[] = {
        {FilmTemplate::impact, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, -1, 0}},
        {FilmTemplate::orbit,
            {-34 * G, 3, 0, 1.08, 0.024 * G, 0, 0.24, 0.2 * std::abs(G), 0.65 * std::abs(G), 0, 0.5, 0}},
        {FilmTemplate::macro, {0, -14, 0, 1.43, 0, 0, 0.64, 0.22, 0.62, 0, -1, 0}},
        {FilmTemplate::gallery, {0, 3, 0, 0.96, 0, -0.019, 0, 0, 0, 0, -1, 0.44}},
        {FilmTemplate::lift, {-17, 11, -1, 0.97, 0, 0, 0, 0.18, 0.38, 0.98, -1, 0}},
        {FilmTemplate::firstTake, {0, 0, 0, 1.025, 0, 0, 0, 0, 0, 0, -1, 0}},
        {FilmTemplate::grazing, {-17.16, -16.28, -3.96, 1.2696, 0, 0.0154, 0.4048, 0.2816, 0.5544, 0, 0.835, 0}},
        {FilmTemplate::wide, {12 * F, -10 * F, 0, 0.91 + 0.78 * F, 0, 0, 0.85 * F, 0.38 * F, 0.5 * F, 0, -1, 0}},
        {FilmTemplate::replay, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, -1, 0}},
        {FilmTemplate::contrast,
            {0, 0, 0, 1 + 0.065 * (1 - ease((4.5 - (6 + 0.68 * 3)) / -1.14)), 0, 0,
                0.09 * (1 - ease((4.5 - (6 + 0.68 * 3)) / -1.14)), 0, 0, 0, -1, 0}},
        {FilmTemplate::carousel, {0, 6, 0, 0.99, 0, 0, 0, 0, 0, 0, -1, 0}},
    };
    for (const Case& c : cases) {
        const FilmTimeline film = make(styleOf(c.film), script);
        const FilmShot got = film.choreography(film.moment(4.5), false);
        const double* a = &got.yaw;
        const double* b = &c.expected.yaw;
        for (int field = 0; field < 12; ++field)
            EXPECT_NEAR(a[field], b[field], 1e-9) << int(c.film) << " field " << field;
    }
}
