#include "JsonTesting.h"
#include "base/Text.h"
#include "model/PlannerError.h"
#include "model/VideoDirection.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

PageOverview pageOf(std::vector<std::tuple<QString, QString, int>> sections, QString title = u"Acme"_s)
{
    PageOverview page;
    page.title = std::move(title);
    for (auto& [role, label, top] : sections)
        page.sections.push_back({static_cast<int>(page.sections.size()), label, role, top, std::nullopt});
    return page;
}

VideoDirection directionOf(std::vector<VideoDirection::Scene> scenes, QString closing = {})
{
    VideoDirection direction;
    direction.description = u"Acme plans launches."_s;
    direction.opening = u"Meet Acme."_s;
    direction.closing = std::move(closing);
    direction.scenes = std::move(scenes);
    return direction;
}

// What a step does and says, for comparing storyboards.
struct Shape {
    StepAction action;
    QString caption;
    QString narration;
    double duration;
    bool operator==(const Shape&) const = default;
};

std::vector<Shape> shapes(const VideoDirection::Storyboard& board)
{
    std::vector<Shape> result;
    for (const auto& step : board.steps)
        result.push_back({step.action, step.caption.value_or(QString()), step.narration.value_or(QString()),
            step.duration});
    return result;
}

std::string failure(const VideoDirection& direction, const PageOverview& page)
{
    try {
        direction.storyboard(page, VideoIntent::launch);
    } catch (const PlannerError& error) {
        EXPECT_EQ(error.kind(), PlannerError::Case::invalidPlan);
        return error.what();
    }
    return "storyboarded";
}

TEST(Storyboards, KeepTheTopmostScenesAndTheProof)
{
    const PageOverview page = pageOf({{u"heading"_s, u"Pricing"_s, 900}, {u"heading"_s, u"Teams"_s, 100},
        {u"heading"_s, u"Reports"_s, 400}, {u"heading"_s, u"Hero"_s, 50}});
    VideoDirection direction = directionOf({{0, u"Plans"_s, u"Pick a plan."_s, {}}, {1, u"Teams"_s, u" "_s, {}},
        {2, u"Reports"_s, u"See reports."_s, {}}, {3, u"Start"_s, u"Start here."_s, {}}});

    const auto plain = direction.storyboard(page, VideoIntent::shortVideo);
    EXPECT_EQ(shapes(plain),
        (std::vector<Shape>{{StepAction::Navigate{}, u"Meet Acme."_s, u"Meet Acme."_s, 1.8},
            {StepAction::Zoom{1.43, u"Hero"_s}, u"Start"_s, u"Start here."_s, 2.45},
            // Narration of only white space falls back to the caption.
            {StepAction::Zoom{1.43, u"Teams"_s}, u"Teams"_s, u"Teams"_s, 2.45}}));
    EXPECT_FALSE(plain.proofStep);

    direction.proof = 0;
    const auto proven = direction.storyboard(page, VideoIntent::shortVideo);
    ASSERT_EQ(proven.steps.size(), 3u);
    EXPECT_EQ(proven.steps[1].action, StepAction(StepAction::Zoom{1.43, u"Hero"_s}));
    EXPECT_EQ(proven.steps[2].action, StepAction(StepAction::Zoom{1.43, u"Pricing"_s}));
    EXPECT_EQ(proven.proofStep, proven.steps[2].id);
    EXPECT_NE(proven.steps[1].id, plain.steps[1].id);
}

TEST(Storyboards, PlaceScenesOnHeadingsByCaptionAndOncePerSection)
{
    const PageOverview page = pageOf({{u"text"_s, u"Intro"_s, 10}, {u"heading"_s, u"Smart Reports"_s, 300},
        {u"action"_s, u"Start trial"_s, 200}, {u"visual"_s, u"Chart"_s, 250}});
    const VideoDirection direction = directionOf({
        {0, u"smart reports"_s, u"Reports write themselves."_s, {}}, // index says "Intro", caption names the heading
        {1, u"Second on the heading"_s, u"dropped"_s, {}},
        {2, u"Try it"_s, u"Start free."_s, {}},
        {7, u"Out of range"_s, u"dropped"_s, {}},
        {3, u"   "_s, u"dropped: no caption"_s, {}},
    });
    EXPECT_EQ(shapes(direction.storyboard(page, VideoIntent::tour)),
        (std::vector<Shape>{{StepAction::Navigate{}, u"Meet Acme."_s, u"Meet Acme."_s, 3.2},
            {StepAction::Zoom{1.55, u"Start trial"_s}, u"Try it"_s, u"Start free."_s, 4.65},
            {StepAction::Zoom{1.18, u"Smart Reports"_s}, u"smart reports"_s, u"Reports write themselves."_s, 4.65}}));

    const VideoDirection visual = directionOf({{3, u"Look"_s, u""_s, {}}}, u"Bye."_s);
    EXPECT_EQ(shapes(visual.storyboard(page, VideoIntent::launch)),
        (std::vector<Shape>{{StepAction::Navigate{}, u"Meet Acme."_s, u"Meet Acme."_s, 2.6},
            {StepAction::Zoom{1.12, u"Chart"_s}, u"Look"_s, u"Look"_s, 3.2},
            {StepAction::Wait{2.6}, u"Bye."_s, u"Bye."_s, 2.6}}));
}

TEST(Storyboards, IntroductionFallbackAndFailures)
{
    const PageOverview empty = pageOf({});
    const QString longClosing = QString(100, u'c');
    EXPECT_EQ(shapes(directionOf({{0, u"Nowhere"_s, u""_s, {}}}, longClosing).storyboard(empty, VideoIntent::launch)),
        (std::vector<Shape>{{StepAction::Navigate{}, u"Meet Acme."_s, u"Meet Acme."_s, 2.6},
            {StepAction::Zoom{1.18, std::nullopt}, u"Acme plans launches."_s, u"Acme plans launches."_s, 3.2},
            {StepAction::Wait{2.6}, QString(60, u'c'), QString(60, u'c'), 2.6}}));

    const PageOverview page = pageOf({{u"heading"_s, u"Teams"_s, 0}});
    EXPECT_EQ(failure(directionOf({{4, u"Elsewhere"_s, u""_s, {}}}), page),
        "Could not read the generated plan. No matching sections.");
    VideoDirection untold = directionOf({{0, u"Teams"_s, u""_s, {}}});
    untold.opening = u" \n "_s;
    EXPECT_EQ(failure(untold, page), "Could not read the generated plan. Missing introduction.");
    untold.opening = u"Hi"_s;
    untold.description = u"\t"_s;
    EXPECT_EQ(failure(untold, page), "Could not read the generated plan. Missing introduction.");
}

TEST(Storyboards, CutByUserPerceivedCharacters)
{
    const QString family = QString::fromUtf8("👩‍👩‍👧");
    QString caption;
    QString narration;
    for (int i = 0; i < 70; ++i)
        caption += family;
    for (int i = 0; i < 130; ++i)
        narration += QString::fromUtf8("é") + (i % 10 == 9 ? u"   "_s : QString());
    const auto board = directionOf({{0, caption, narration, {}}}).storyboard(pageOf({{u"heading"_s, u"A"_s, 0}}),
        VideoIntent::launch);
    ASSERT_EQ(board.steps.size(), 2u);
    EXPECT_EQ(*board.steps[1].caption, caption.left(62 * family.size()));
    EXPECT_EQ(text::graphemeCount(*board.steps[1].narration), 120);
    EXPECT_FALSE(board.steps[1].narration->contains(u"  "_s));
}

TEST(LocalDirections, HeadingsFirstThenAnySection)
{
    const VideoDirection blank = VideoDirection::local(PageOverview{});
    EXPECT_EQ(blank.opening, u"Overview"_s);
    EXPECT_EQ(blank.description, u"Overview"_s);
    EXPECT_TRUE(blank.scenes.empty());
    EXPECT_TRUE(blank.closing.isEmpty());
    EXPECT_EQ(shapes(blank.storyboard(PageOverview{}, VideoIntent::launch)),
        (std::vector<Shape>{{StepAction::Navigate{}, u"Overview"_s, u"Overview"_s, 2.6},
            {StepAction::Zoom{1.18, std::nullopt}, u"Overview"_s, u"Overview"_s, 3.2}}));

    const QString longLabel = QString(70, u'h');
    PageOverview page = pageOf({{u"action"_s, u"Buy"_s, 5}, {u"heading"_s, u"Later"_s, 800},
                                   {u"heading"_s, longLabel, 300}, {u"heading"_s, u"C"_s, 1}, {u"heading"_s, u"D"_s, 2},
                                   {u"heading"_s, u"E"_s, 3}},
        QString());
    page.summary = u"All about it."_s;
    const VideoDirection local = VideoDirection::local(page);
    EXPECT_EQ(local.opening, u"Later"_s);
    EXPECT_EQ(local.description, u"All about it."_s);
    ASSERT_EQ(local.scenes.size(), 4u);
    EXPECT_EQ(local.scenes[1], (VideoDirection::Scene{2, QString(55, u'h'), longLabel, std::nullopt}));
    EXPECT_FALSE(local.proof);
    std::vector<std::optional<QString>> targets;
    for (const auto& step : local.storyboard(page, VideoIntent::launch).steps)
        targets.push_back(step.action.target());
    EXPECT_EQ(targets, (std::vector<std::optional<QString>>{std::nullopt, u"C"_s, u"D"_s, longLabel}));

    const VideoDirection actions = VideoDirection::local(pageOf({{u"action"_s, u"Buy now"_s, 5}}, QString()));
    EXPECT_EQ(actions.opening, u"Buy now"_s);
    EXPECT_EQ(actions.scenes.size(), 1u);
}

TEST(DirectionBodies, KeysInOrderAndNoFilmForTheFlatFrame)
{
    VideoDirection::Request request;
    request.page = pageOf({{u"heading"_s, u"A"_s, 0}});
    request.model = u"kestrava-large"_s;
    request.intent = VideoIntent::shortVideo;
    request.language = VideoLanguage::de;
    request.captured = true;
    request.visual = true;
    EXPECT_EQ(keysOf(request.toJson()),
        (std::vector<std::string>{"page", "model", "intent", "language", "captured", "visual"}));
    request.film = FilmChoice::Brief{FilmGoal::cinematic, FilmTemplate::orbit};
    const Json body = request.toJson();
    EXPECT_EQ(keysOf(body),
        (std::vector<std::string>{"page", "model", "intent", "language", "captured", "film", "visual"}));
    EXPECT_EQ(body["intent"], "short");
    EXPECT_EQ(body["language"], "de");
    EXPECT_EQ(body["film"], Json::parse(R"({"goal":"cinematic","template":"orbit"})"));
    EXPECT_EQ(body["page"]["sections"][0], Json::parse(R"({"index":0,"label":"A","role":"heading","top":0})"));

    VideoDirection::Brief brief;
    brief.page = request.page;
    EXPECT_EQ(keysOf(brief.toJson()), (std::vector<std::string>{"page", "intent", "language", "captured"}));
    FilmChoice choice;
    choice.select(FilmTemplate::orbit);
    brief.film = choice.prompt();
    const Json withFilm = brief.toJson();
    EXPECT_EQ(keysOf(withFilm), (std::vector<std::string>{"page", "intent", "language", "captured", "film"}));
    EXPECT_EQ(withFilm["film"]["templates"][0]["id"], "orbit");
    EXPECT_EQ(withFilm["intent"], "launch");
    EXPECT_EQ(withFilm["language"], "match");
}

} // namespace
