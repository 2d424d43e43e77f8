/*
 * Covers film styles, the catalogue of templates they draw on, and the choice that picks one. The
 * catalogue is loaded from JSON and ties each template to a goal. That goal decides whether titles
 * show by default, which templates a prompt offers and which suggestions are allowed. Much here
 * runs against the shipped catalogue, so editing its entries can break tests that never load a
 * file themselves.
 */
#include "model/FilmStyle.h"

#include "JsonTesting.h"
#include "model/EnumCases.h"
#include "model/FilmChoice.h"
#include "model/ResourceFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

FilmStyle styleOf(FilmTemplate film)
{
    FilmStyle style;
    style.filmTemplate = film;
    return style;
}

TEST(FilmStyleValidity, RangesAndDirection)
{
    EXPECT_TRUE(FilmStyle{}.valid());
    auto style = styleOf(FilmTemplate::orbit);
    // Both ends of the range are allowed: 0 passes here, and a hero position of 1 passes below.
    style.intensity = 0;
    EXPECT_TRUE(style.valid());
    style.intensity = 1.2;
    EXPECT_FALSE(style.valid());
    // Every ordering comparison with a NaN is false, so a check for values below or above the
    // range would let it through; it has to be refused all the same.
    style.intensity = std::nan("");
    EXPECT_FALSE(style.valid());
    style.intensity = 0.5;
    style.heroPosition = -0.1;
    EXPECT_FALSE(style.valid());
    style.heroPosition = 1;
    EXPECT_TRUE(style.valid());
    // The style was valid just before, so the empty direction alone makes it invalid.
    style.direction = DirectedCut{};
    EXPECT_FALSE(style.valid());
}

TEST(FilmStyleTitles, FlagOrGoal)
{
    // The flag wins over the goal in both directions: the first template would have titles by its
    // goal and loses them, the second would not and gets them.
    auto flagged = styleOf(FilmTemplate::impact);
    flagged.titles = false;
    EXPECT_FALSE(flagged.usesTitles());
    flagged.filmTemplate = FilmTemplate::wide;
    flagged.titles = true;
    EXPECT_TRUE(flagged.usesTitles());
    // With no flag set, the goal alone decides: hype, cinematic and showcase have titles, the
    // others don't.
    for (const auto film : allCases<FilmTemplate>()) {
        const auto goal = templateGoal(film);
        const bool titled = goal == FilmGoal::hype || goal == FilmGoal::cinematic || goal == FilmGoal::showcase;
        EXPECT_EQ(styleOf(film).usesTitles(), titled) << storedName(film).toStdString();
    }
}

TEST(FilmStyleJson, OptionalFieldsAndRequiredOnes)
{
    // The optional keys are absent and read as no value, and they are left out again on writing
    // instead of being stored as null. The intensity of 1.5 shows that reading doesn't apply the
    // range check.
    const auto style = read<FilmStyle>(
        R"({"template":"firstTake","openOnResult":true,"intensity":1.5,"useBackdrop":false,"enabled":true})");
    EXPECT_EQ(style.filmTemplate, FilmTemplate::firstTake);
    EXPECT_FALSE(style.suggested || style.hero || style.heroPosition || style.titles || style.direction);
    EXPECT_DOUBLE_EQ(style.intensity, 1.5);
    EXPECT_EQ(keysOf(encodeJson(style)),
        (std::vector<std::string>{"template", "openOnResult", "intensity", "useBackdrop", "enabled"}));

    // The first lacks a required key, the second has the template name in the wrong case.
    EXPECT_NE(
        readError<FilmStyle>(R"({"template":"impact","openOnResult":true,"intensity":1,"useBackdrop":false})"), "");
    EXPECT_NE(readError<FilmStyle>(
                  R"({"template":"Impact","openOnResult":true,"intensity":1,"useBackdrop":false,"enabled":true})"),
        "");

    auto full = styleOf(FilmTemplate::gallery);
    full.suggested = FilmTemplate::stack;
    full.hero = QUuid::createUuid();
    full.heroPosition = 0.75;
    full.titles = false;
    full.direction = DirectedCut{{}, *full.hero, false};
    // Optional keys have fixed places: two follow the template, the other three come after the
    // required ones.
    EXPECT_EQ(keysOf(encodeJson(full)),
        (std::vector<std::string>{"template", "suggested", "hero", "openOnResult", "intensity", "useBackdrop",
            "enabled", "heroPosition", "titles", "direction"}));
    EXPECT_EQ(roundTrip(full), full);
}

TEST(FilmCatalog, ShippedCatalogueNamesEveryTemplate)
{
    const auto& catalog = filmCatalog();
    ASSERT_EQ(catalog.size(), 25u);
    std::set<QString> names;
    for (const auto film : allCases<FilmTemplate>()) {
        // A template without an entry throws here and fails the test. With the size check above,
        // the catalogue holds exactly one entry for each template.
        const auto& entry = catalog.at(film);
        EXPECT_FALSE(entry.detail.isEmpty());
        EXPECT_FALSE(entry.brief.isEmpty());
        EXPECT_EQ(templateName(film), entry.name);
        names.insert(entry.name);
    }
    // The set drops duplicates, so 25 names means no two templates share one.
    EXPECT_EQ(names.size(), 25u);
    for (const auto goal : allCases<FilmGoal>())
        EXPECT_FALSE(goalOptions(goal).empty());
}

TEST(FilmCatalog, SuggestionsBelongToTheirGoal)
{
    // Script 0 stays empty on purpose, as the case with no steps. The others lean on clicks,
    // zooms, a hover and waits.
    std::vector<std::vector<DemoStep>> scripts(5);
    for (int i = 0; i < 3; ++i)
        scripts[1].emplace_back().action = StepAction::Click{u"Buy"_s};
    for (int i = 0; i < 3; ++i)
        scripts[2].emplace_back().action = StepAction::Zoom{};
    scripts[3].emplace_back().action = StepAction::Hover{u"Menu"_s};
    for (int i = 0; i < 5; ++i)
        scripts[4].emplace_back().action = StepAction::Wait{};
    for (const auto goal : allCases<FilmGoal>())
        for (const auto& steps : scripts)
            for (const bool mic : {false, true}) {
                // No template is chosen, so the suggestion comes from the goal, the steps and the
                // microphone. Whatever the steps are, it must not leave the goal.
                const FilmChoice choice{goal, std::nullopt, false, std::nullopt};
                EXPECT_EQ(templateGoal(choice.suggestion(steps, mic)), goal);
            }
}

TEST(FilmCatalog, FilesThatDoNotReadGiveAnEmptyCatalogue)
{
    TempDir dir;
    const auto good = R"([{"id":"impact","goal":"founder","name":"Punch","detail":"d","brief":"b"}])";
    // The first row shows that the base text loads, so each later row fails through its own
    // change. One bad entry empties the whole catalogue, even after a good one. The last row has a
    // number too large for a double, under a key that the good entry doesn't have.
    const std::pair<const char*, std::size_t> cases[] = {
        {good, 1},
        {R"([{"id":"impact","goal":"founder","name":"Punch","detail":"d"}])", 0},
        {R"([{"id":"impact","goal":"villain","name":"Punch","detail":"d","brief":"b"}])", 0},
        {R"([{"id":"impact","goal":"founder","name":"Punch","detail":"d","brief":"b"},{"id":"zoomy"}])", 0},
        {R"({"id":"impact"})", 0},
        {"not json", 0},
        {R"([{"id":"impact","goal":"founder","name":"Punch","detail":"d","brief":"b","weight":1e999}])", 0},
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(loadFilmCatalog(dir.write(u"Films.json"_s, text)).size(), size) << text;
    EXPECT_TRUE(loadFilmCatalog(dir.file(u"Missing.json"_s)).empty());
    // The same file name now holds the good text again and loads, so an earlier failure isn't
    // remembered.
    EXPECT_EQ(loadFilmCatalog(dir.write(u"Films.json"_s, good)).at(FilmTemplate::impact).goal, FilmGoal::founder);
}

TEST(FilmCatalog, BuiltOnceForAllThreads)
{
    // Sized before the threads start, so the slots never move, and each thread writes only its own
    // slot without a lock. Joining all threads makes the slots ready to read.
    std::vector<const FilmCatalog*> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot] { slot = &filmCatalog(); });
    for (auto& thread : threads)
        thread.join();
    for (const auto* catalog : seen)
        EXPECT_EQ(catalog, &filmCatalog());
}

TEST(FilmChoices, BriefPromptAndFrames)
{
    FilmChoice choice{FilmGoal::hype, std::nullopt, false, std::nullopt};
    // With only a goal, the brief has no template key and the prompt offers all options of that
    // goal.
    EXPECT_EQ(encodeJson(*choice.brief()).dump(), R"({"goal":"hype"})");
    const auto prompt = *choice.prompt();
    EXPECT_EQ(prompt.templates.size(), goalOptions(FilmGoal::hype).size());
    EXPECT_EQ(encodeJson(prompt)["templates"][0]["id"], "impact");
    EXPECT_EQ(keysOf(encodeJson(prompt)["templates"][0]), (std::vector<std::string>{"id", "brief"}));

    // A chosen template replaces the goal: the choice still says hype, but the brief and the
    // prompt give founder, the template's own goal, and the prompt offers just this one.
    choice.filmTemplate = FilmTemplate::desk;
    EXPECT_EQ(encodeJson(*choice.brief()).dump(), R"({"goal":"founder","template":"desk"})");
    EXPECT_EQ(choice.prompt()->goal, FilmGoal::founder);
    ASSERT_EQ(choice.prompt()->templates.size(), 1u);
    EXPECT_EQ(choice.prompt()->templates[0].brief, filmCatalog().at(FilmTemplate::desk).brief);

    // Frames go only to the provider they were allowed for. The built-in planner gets none even
    // when it is the one named.
    choice.frameProvider = PlannerSource::api;
    EXPECT_TRUE(choice.allowsFrames(PlannerSource::api));
    EXPECT_FALSE(choice.allowsFrames(PlannerSource::openAI));
    choice.frameProvider = PlannerSource::builtIn;
    EXPECT_FALSE(choice.allowsFrames(PlannerSource::builtIn));

    choice.frameProvider = PlannerSource::kestrava;
    // Disabling overrides the rest, including the template and the matching frame provider that
    // are still set.
    choice.disabled = true;
    EXPECT_FALSE(choice.brief());
    EXPECT_FALSE(choice.prompt());
    EXPECT_FALSE(choice.allowsFrames(PlannerSource::kestrava));

    // Selecting a template turns films on again and takes over its goal, but leaves the frame
    // permission alone.
    choice.select(FilmTemplate::gallery);
    EXPECT_FALSE(choice.disabled);
    EXPECT_EQ(choice.goal, FilmGoal::showcase);
    EXPECT_EQ(choice.frameProvider, PlannerSource::kestrava);
}

TEST(FilmChoices, SuggestionRules)
{
    const auto make = [](std::initializer_list<StepAction> actions) {
        std::vector<DemoStep> steps;
        for (const auto& action : actions)
            steps.emplace_back().action = action;
        return steps;
    };
    const StepAction click = StepAction::Click{u"Go"_s};
    const StepAction zoom = StepAction::Zoom{};
    const StepAction wait = StepAction::Wait{};
    struct Case {
        FilmGoal goal;
        std::vector<DemoStep> steps;
        bool mic;
        FilmTemplate expected;
    };
    // The rows sit on both sides of the limits. For hype, five waits give pulse and four don't,
    // while three clicks are enough for rush. For showcase, two clicks give stack, but three zooms
    // beside them give gallery. For walkthrough, two zooms give glide until a single click is
    // added. The microphone changes the pick for founder and walkthrough.
    const Case cases[] = {
        {FilmGoal::hype, {}, false, FilmTemplate::impact},
        {FilmGoal::hype, make({wait, wait, wait, wait, wait}), false, FilmTemplate::pulse},
        {FilmGoal::hype, make({wait, wait, wait, wait}), false, FilmTemplate::impact},
        {FilmGoal::hype, make({click, click, click}), false, FilmTemplate::rush},
        {FilmGoal::cinematic, {}, false, FilmTemplate::orbit},
        {FilmGoal::cinematic, make({zoom, zoom, zoom, click}), false, FilmTemplate::crane},
        {FilmGoal::cinematic, make({click, zoom}), false, FilmTemplate::lift},
        {FilmGoal::founder, {}, false, FilmTemplate::wide},
        {FilmGoal::founder, {}, true, FilmTemplate::firstTake},
        {FilmGoal::founder, make({click, click}), false, FilmTemplate::desk},
        {FilmGoal::showcase, {}, false, FilmTemplate::carousel},
        {FilmGoal::showcase, make({click, click}), false, FilmTemplate::stack},
        {FilmGoal::showcase, make({zoom, zoom, zoom, click, click}), false, FilmTemplate::gallery},
        {FilmGoal::walkthrough, {}, false, FilmTemplate::overview},
        {FilmGoal::walkthrough, {}, true, FilmTemplate::follow},
        {FilmGoal::walkthrough, make({zoom, zoom}), false, FilmTemplate::glide},
        {FilmGoal::walkthrough, make({zoom, zoom, click}), false, FilmTemplate::follow},
    };
    for (const auto& c : cases) {
        const FilmChoice choice{c.goal, std::nullopt, false, std::nullopt};
        EXPECT_EQ(choice.suggestion(c.steps, c.mic), c.expected)
            << storedName(c.goal).toStdString() << " " << c.steps.size();
    }
}

TEST(FilmGoals, RawValuesAreExact)
{
    // Names match by exact case, and a null string names no case.
    EXPECT_EQ(caseNamed<FilmGoal>(u"founder"_s), FilmGoal::founder);
    EXPECT_FALSE(caseNamed<FilmGoal>(u"Founder"_s));
    EXPECT_FALSE(caseNamed<FilmGoal>(QString()));
}

} // namespace
