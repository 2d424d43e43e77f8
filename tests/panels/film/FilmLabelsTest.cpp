/*
 * Checks the chooser's rules without any widget: the catalog's order, the labels, which row is
 * selected or previewed, what a pick produces, and the plate and thumbnail arithmetic. A browser
 * state joins the saved choice, whether AI picks, the goal shown and the template under the
 * pointer; its other answers follow from these four. A pick yields a fresh choice for the shown
 * goal, and written() then merges it with the old one. The tests are mostly tables of inputs and
 * expected answers.
 */
#include "model/EnumCases.h"
#include "model/FilmTemplate.h"
#include "model/ResourceFiles.h"
#include "panels/film/FilmBrowserState.h"
#include "panels/film/FilmSamples.h"
#include "panels/film/FilmThumb.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Look = FilmBrowserState::RowLook;

// The three helpers build the kinds of choice there are: automatic has no template, named has one,
// flat is disabled. All leave the frame provider empty, so a test that needs one sets it itself.
FilmChoice automatic(FilmGoal goal)
{
    return {goal, std::nullopt, false, std::nullopt};
}

FilmChoice named(FilmTemplate film)
{
    // The goal comes from the template, so a named choice cannot pair a template with a foreign
    // goal.
    return {templateGoal(film), film, false, std::nullopt};
}

FilmChoice flat(FilmGoal goal)
{
    return {goal, std::nullopt, true, std::nullopt};
}

} // namespace

// The browser's default preview and footer count on five templates per goal, in case order.
TEST(FilmCatalog, HoldsFivePreviewsPerGoalInOrder)
{
    const FilmCatalog catalog = loadFilmCatalog(resourcePath(QStringLiteral("Films.json")));
    // Five goals of five templates. It is asserted because the lookups below throw on a missing
    // entry.
    ASSERT_EQ(catalog.size(), 25u);
    const auto templates = allCases<FilmTemplate>();
    for (const FilmGoal goal : allCases<FilmGoal>()) {
        SCOPED_TRACE(storedName(goal).toStdString());
        const std::vector<FilmTemplate> options = goalOptions(goal);
        // Goals and templates are tied by position: the goal with value 2 owns templates 10 to 14.
        // A template inserted in the wrong place, or a goal moved without its five, breaks this.
        const auto first = templates.begin() + std::ptrdiff_t(goal) * 5;
        EXPECT_EQ(options, std::vector<FilmTemplate>(first, first + 5));
        for (const FilmTemplate film : options) {
            EXPECT_FALSE(catalog.at(film).name.isEmpty());
            EXPECT_FALSE(catalog.at(film).detail.isEmpty());
        }
    }
}

// Flat comes first and hides the goal and the planner; a named template ignores who picks; the
// planner matters to automatic choices alone. The words are display names, so `whip` reads Whip
// Pan.
TEST(FilmChoiceLabel, NamesTheChoiceAndWhoPicksAutomatically)
{
    struct Case {
        FilmChoice choice;
        bool aiPicks;
        const char* label;
    } const cases[] = {
        {flat(FilmGoal::showcase), true, "Original"},
        {flat(FilmGoal::hype), false, "Original"},
        {automatic(FilmGoal::founder), false, "Founder · Auto"},
        {automatic(FilmGoal::showcase), true, "Showcase · AI pick"},
        {named(FilmTemplate::rush), true, "Hype · Rush"},
        {named(FilmTemplate::whip), false, "Hype · Whip Pan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilmBrowserState::buttonLabel(c.choice, c.aiPicks), QString::fromUtf8(c.label));

    // The second argument tells whether the user is signed out. The built-in planner is no AI even
    // when signed in, and the hosted one stops counting as AI once signed out.
    EXPECT_FALSE(FilmBrowserState::aiPicks(PlannerSource::builtIn, false));
    EXPECT_FALSE(FilmBrowserState::aiPicks(PlannerSource::kestrava, true)) << "signed out of the hosted planner";
    EXPECT_TRUE(FilmBrowserState::aiPicks(PlannerSource::kestrava, false));
    EXPECT_TRUE(FilmBrowserState::aiPicks(PlannerSource::openAI, false));
}

TEST(FilmBrowserState, SelectsPreviewsAndLabelsForTheShownGoal)
{
    struct Case {
        const char* what;
        FilmBrowserState state;
        // Empty when the choice has no template or its template belongs to another goal than the
        // one shown.
        std::optional<FilmTemplate> current;
        // Not optional, since there is something to preview in each state: the hovered template,
        // else the current one, else the first of the shown goal.
        FilmTemplate preview;
        // A checked face names the state, an unchecked one offers the action: Original against Use
        // original, AI pick against Use AI pick. Auto is the exception and reads the same either
        // way.
        FilmBrowserState::Face automatic;
        FilmBrowserState::Face original;
    } const cases[] = {
        {"a template of the shown goal", {named(FilmTemplate::lift), false, FilmGoal::cinematic, std::nullopt},
            FilmTemplate::lift, FilmTemplate::lift, {"Auto", false}, {"Use original", false}},
        {"another goal shown: its first template", {named(FilmTemplate::lift), true, FilmGoal::founder, std::nullopt},
            std::nullopt, FilmTemplate::firstTake, {"Use AI pick", false}, {"Use original", false}},
        {"hovered wins", {named(FilmTemplate::lift), false, FilmGoal::cinematic, FilmTemplate::crane},
            FilmTemplate::lift, FilmTemplate::crane, {"Auto", false}, {"Use original", false}},
        {"automatic, its goal", {automatic(FilmGoal::showcase), true, FilmGoal::showcase, std::nullopt}, std::nullopt,
            FilmTemplate::carousel, {"AI pick", true}, {"Use original", false}},
        {"automatic, its goal, no AI", {automatic(FilmGoal::showcase), false, FilmGoal::showcase, std::nullopt},
            std::nullopt, FilmTemplate::carousel, {"Auto", true}, {"Use original", false}},
        {"automatic, another goal", {automatic(FilmGoal::showcase), true, FilmGoal::walkthrough, std::nullopt},
            std::nullopt, FilmTemplate::follow, {"Use AI pick", false}, {"Use original", false}},
        {"flat", {flat(FilmGoal::hype), false, FilmGoal::hype, std::nullopt}, std::nullopt, FilmTemplate::impact,
            {"Auto", false}, {"Original", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.state.current(), c.current);
        EXPECT_EQ(c.state.preview(), c.preview);
        EXPECT_EQ(c.state.automatic().text, c.automatic.text);
        EXPECT_EQ(c.state.automatic().check, c.automatic.check);
        EXPECT_EQ(c.state.original().text, c.original.text);
        EXPECT_EQ(c.state.original().check, c.original.check);
        // The look is checked for the goal's five templates, not just the one concerned. With Lift
        // chosen and Crane hovered, Lift is selected, Crane previewed and the other three plain.
        for (const FilmTemplate film : goalOptions(c.state.goal)) {
            // Selected is tested first because a chosen template that is also previewed must look
            // selected. An empty `current` equals no template, so then nothing is selected.
            const Look expected = film == c.current ? Look::selected
                : film == c.preview                 ? Look::previewed
                                                    : Look::plain;
            EXPECT_EQ(c.state.look(film), expected) << storedName(film).toStdString();
        }
    }

    // The choice is in Hype but Founder is shown, so the footer has to name the shown goal.
    FilmBrowserState state{automatic(FilmGoal::hype), false, FilmGoal::founder, std::nullopt};
    EXPECT_EQ(state.footer(), "Auto picks from Founder using the scenes in your video.");
    state.usesAI = true;
    EXPECT_EQ(state.footer(), "AI can choose from the five Founder templates as it writes the script.");
}

TEST(FilmBrowserState, PicksForTheShownGoalAndKeepTheFramePermissionUnlessFlat)
{
    // Choice and shown goal differ on purpose: a pick must carry Showcase, where it was made, and
    // not the old Hype.
    const FilmBrowserState state{automatic(FilmGoal::hype), false, FilmGoal::showcase, std::nullopt};
    EXPECT_EQ(
        state.pick(FilmTemplate::macro), (FilmChoice{FilmGoal::showcase, FilmTemplate::macro, false, std::nullopt}));
    EXPECT_EQ(state.automaticChoice(), automatic(FilmGoal::showcase));
    EXPECT_EQ(state.flat(), flat(FilmGoal::showcase));

    // The picks themselves have no frame provider. written() takes it over from the earlier
    // choice, here OpenAI, except for a flat pick, which ends without one.
    FilmChoice allowed = automatic(FilmGoal::hype);
    allowed.frameProvider = PlannerSource::openAI;
    EXPECT_EQ(FilmBrowserState::written(allowed, state.pick(FilmTemplate::macro)).frameProvider, PlannerSource::openAI);
    EXPECT_EQ(FilmBrowserState::written(allowed, state.automaticChoice()).frameProvider, PlannerSource::openAI);
    EXPECT_EQ(FilmBrowserState::written(allowed, state.flat()).frameProvider, std::nullopt);
}

TEST(FilmThumb, PlatesAreSixteenByNineWithTheCornerOfTheirSize)
{
    // Heights are width × 9 / 16 rounded to the nearest pixel, halves upwards: 68 gives 38.25 and
    // so 38, 200 gives 112.5 and so 113. The corner changes between 200, which still has 5, and
    // 201, which has 9.
    const std::tuple<int, int, double> cases[]
        = {{68, 38, 5}, {292, 164, 9}, {200, 113, 5}, {201, 113, 9}, {256, 144, 9}};
    for (const auto& [width, height, radius] : cases) {
        EXPECT_EQ(FilmThumb::plateHeight(width), height) << width;
        EXPECT_EQ(FilmThumb::cornerRadius(width), radius) << width;
    }
}

TEST(FilmSamples, TakesEachThumbnailAtItsTemplatesMoment)
{
    FilmTimeline clicked;
    // Two contacts, so that taking the wrong one shows: the first gives 3 / 12 = 0.25, the second
    // would give 0.58.
    clicked.contacts = {3.0, 7.0};
    // A timeline without contacts must give the same 0.43 as no timeline at all.
    const FilmTimeline unclicked;
    struct Case {
        FilmTemplate film;
        std::optional<FilmTimeline> timeline;
        double duration;
        // The share of the take's length at which the still is drawn. Lift and Spot use the first
        // contact over the duration, which counts as at least 0.01 s: 3 / 0.01 = 300, so the
        // result is not held to 1. The templates from Dolly on have fixed shares that ignore the
        // contacts.
        double fraction;
    } const cases[] = {
        {FilmTemplate::lift, clicked, 12, 0.25},
        {FilmTemplate::spot, clicked, 12, 0.25},
        {FilmTemplate::loupe, unclicked, 12, 0.43},
        {FilmTemplate::follow, std::nullopt, 10, 0.43},
        // A take without length: 0.43 × 0 over 0.01.
        {FilmTemplate::follow, unclicked, 0, 0},
        {FilmTemplate::lift, clicked, 0, 300},
        {FilmTemplate::dolly, clicked, 12, 0.08},
        {FilmTemplate::sweep, clicked, 12, 0.47},
        {FilmTemplate::pulse, clicked, 12, 0.35},
        {FilmTemplate::impact, clicked, 12, 0.006},
        {FilmTemplate::overview, std::nullopt, 12, 0.006},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FilmSamples::thumbnailFraction(c.film, c.timeline, c.duration), c.fraction)
            << storedName(c.film).toStdString() << " over " << c.duration;
}
