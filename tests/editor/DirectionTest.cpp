/*
 * Tests how a video's direction is written and how its film style is chosen. Direction::write
 * takes a request and yields a direction, its storyboard, an optional notice and whether frames
 * are allowed; the planner source decides if the text comes from the hosted service, a provider or
 * the device. Fakes answer the network calls and keep what was sent, so a test can check both
 * ends. The style tests call chooseStyle and madeFor directly and need no fake.
 */
#include "editor/Direction.h"

#include "ai/AITesting.h"
#include "base/Cancelled.h"
#include "fakes/AnthropicFake.h"
#include "fakes/HostedServiceFake.h"
#include "fakes/OpenAICompatibleFake.h"
#include "model/PlannerError.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

// The section numbers are what the scenes of a written direction refer to. Two sections are
// headings and one is an action; the built-in test counts on exactly two headings, so adding one
// here changes its expected number of steps.
PageOverview ledgerPage()
{
    PageOverview page;
    page.title = u"Ledgerly"_s;
    page.summary = u"Invoices that send themselves."_s;
    page.sections = {{0, u"Invoices in one click"_s, u"heading"_s, 120, {}},
        {1, u"Reports that write themselves"_s, u"heading"_s, 900, {}}, {2, u"Start free trial"_s, u"action"_s, 1500, {}}};
    return page;
}

// The two scenes point at sections 0 and 1 of the page. The opening and the closing become steps
// of their own, so this makes a storyboard of four steps.
const json writtenDirection{{"description", "Ledgerly sends your invoices."}, {"opening", "Meet Ledgerly"},
    {"scenes", json::array({{{"index", 0}, {"caption", "Invoices in one click"}, {"narration", "One click bills."}},
                   {{"index", 1}, {"caption", "Reports that write themselves"}, {"narration", "Reports, done."},
                       {"evidence", "result"}}})},
    {"closing", "Try Ledgerly"}, {"template", "orbit"}};

// The shared starting point. It leaves the frame provider and the captured flag alone, so tests
// that depend on them set them on the returned request.
Direction::Request requestFor(PlannerSource source, const char* key)
{
    Direction::Request request;
    request.page = ledgerPage();
    request.planner = configOf(source, key);
    request.intent = VideoIntent::tour;
    request.film.goal = FilmGoal::hype;
    return request;
}

// A step without a caption gives an empty string instead of being skipped, so positions in the
// result match positions in the storyboard.
std::vector<QString> captions(const VideoDirection::Storyboard& board)
{
    std::vector<QString> out;
    for (const DemoStep& step : board.steps)
        out.push_back(step.caption.value_or(QString()));
    return out;
}

} // namespace

TEST(DirectionWriting, HostedRequestCarriesTheBodyInOrderAndTheSessionToken)
{
    HostedServiceFake fake;
    fake.setVideo(writtenDirection);
    Direction::Request request = requestFor(PlannerSource::kestrava, HostedServiceFake::token);
    // Planner and frame provider are both the hosted service here, and the result allows frames,
    // carries a ticket and sends "visual" as true.
    request.film.frameProvider = PlannerSource::kestrava;
    request.language = VideoLanguage::match;

    const Direction::Written written = awaitResult(Direction::write(request, false, {}));

    EXPECT_FALSE(written.notice);
    EXPECT_TRUE(written.framesAllowed);
    EXPECT_EQ(written.direction.visualTicket, QString::fromLatin1(HostedServiceFake::ticket));
    EXPECT_EQ(captions(written.storyboard),
        (std::vector<QString>{u"Meet Ledgerly"_s, u"Invoices in one click"_s, u"Reports that write themselves"_s,
            u"Try Ledgerly"_s}));
    const auto sent = fake.requests("video");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("authorization"), std::string("Bearer ") + HostedServiceFake::token);
    // Parsed as Json and not as the json alias used above: nlohmann::json sorts object keys, which
    // would lose the order checked below.
    const Json body = Json::parse(sent[0].body);
    std::vector<std::string> keys;
    for (const auto& item : body.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"page", "model", "intent", "language", "captured", "film", "visual"}));
    EXPECT_EQ(body["model"], "fake-model");
    EXPECT_EQ(body["intent"], "tour");
    EXPECT_EQ(body["captured"], false);
    EXPECT_EQ(body["film"], (Json{{"goal", "hype"}}));
    EXPECT_EQ(body["visual"], true);
    EXPECT_EQ(body["page"]["sections"].size(), 3u);
}

// Models often wrap their JSON in prose. The reply has a sentence on each side of the object, and
// the direction must still be read from the first opening brace to the last closing one.
TEST(DirectionWriting, ProviderReplyIsReadBetweenItsOuterBraces)
{
    AnthropicFake fake;
    fake.reply(AnthropicFake::text("Here is the plan:\n" + writtenDirection.dump() + "\nEnjoy the video."));
    Direction::Request request = requestFor(PlannerSource::api, AnthropicFake::key);
    request.captured = true;

    const Direction::Written written = awaitResult(Direction::write(request, false, {}));

    EXPECT_FALSE(written.notice);
    EXPECT_FALSE(written.framesAllowed);
    EXPECT_EQ(written.direction.filmTemplate, u"orbit"_s);
    // Message content may be a plain string or a list of parts, so both shapes are accepted and
    // the test does not depend on which one the client sends.
    const json message = fake.lastMessageBody()["messages"][0]["content"];
    const Json brief
        = Json::parse(message.is_string() ? message.get<std::string>() : message[0]["text"].get<std::string>());
    std::vector<std::string> keys;
    for (const auto& item : brief.items())
        keys.push_back(item.key());
    // Unlike the hosted body, the brief has neither "model" nor "visual" at its top level. Its
    // film part lists templates to choose from, where the hosted request sends just the goal.
    EXPECT_EQ(keys, (std::vector<std::string>{"page", "intent", "language", "captured", "film"}));
    EXPECT_EQ(brief["captured"], true);
    EXPECT_EQ(brief["film"]["goal"], "hype");
    EXPECT_FALSE(brief["film"]["templates"].empty());
}

// Every failure of the AI path falls back to the page headings with a notice.
struct FallbackCase {
    const char* name;
    FakeResponse reply;
    // Handed to Direction::write as its second argument. When true, no request may go out at all.
    bool signInNeeded;
    // Compared as a prefix of the real notice, so the refused row can stop at "Made a local video.
    // " and leave the provider's wording open.
    std::string notice;
};

TEST(DirectionWriting, FailuresFallBackToThePageHeadings)
{
    // The rows fail at different stages. Without braces, or with the closing one first, there is
    // no object to read. The other two unreadable replies do have outer braces but fail later: one
    // has a number for its scenes, the other breaks off inside a key. The signed-out row has a
    // perfectly good reply, so only the flag can cause its fallback.
    const std::vector<FallbackCase> cases{
        {"no braces", OpenAICompatibleFake::completion("Sorry, no script today."), false,
            "Made a local video. Could not read the generated plan. No video script."},
        {"braces reversed", OpenAICompatibleFake::completion("} nothing here {"), false,
            "Made a local video. Could not read the generated plan. No video script."},
        {"not a direction", OpenAICompatibleFake::completion(R"({"scenes": 3})"), false,
            "Made a local video. Could not read the generated plan. the reply is not in the expected form"},
        {"cut short", OpenAICompatibleFake::completion(R"({"opening": "Meet Ledger", "scenes": [{"ind})"), false,
            "Made a local video. Could not read the generated plan. the reply is not in the expected form"},
        {"refused", OpenAICompatibleFake::error(429, "requests", "Rate limit reached."), false, "Made a local video. "},
        {"signed out", OpenAICompatibleFake::completion(writtenDirection.dump()), true,
            "This video uses page headings. Sign in or add a key for another AI script."},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAICompatibleFake fake(OpenAICompatibleFake::Flavour::openAI);
        fake.reply(c.reply);
        Direction::Request request = requestFor(PlannerSource::openAI, OpenAICompatibleFake::key);
        // Set so that the refusal of frames below cannot be put down to a missing frame provider.
        request.film.frameProvider = PlannerSource::openAI;

        const Direction::Written written = awaitResult(Direction::write(request, c.signInNeeded, {}));

        ASSERT_TRUE(written.notice);
        // The notice is cut to the expected length before comparing; a notice shorter than
        // expected stays whole and fails.
        EXPECT_EQ(written.notice->left(qsizetype(QString::fromStdString(c.notice).size())).toStdString(), c.notice);
        EXPECT_FALSE(written.framesAllowed);
        EXPECT_EQ(written.direction, VideoDirection::local(request.page));
        // Position 0 is the opening, so the first page heading stands at position 1.
        EXPECT_EQ(captions(written.storyboard).at(1), u"Invoices in one click"_s);
        // One request and no more, which also means that neither the 429 nor an unreadable reply
        // is tried again.
        EXPECT_EQ(fake.chatRequests().size(), c.signInNeeded ? 0u : 1u);
    }
}

TEST(DirectionWriting, BuiltInWritesOnTheDeviceAndCancelsAndFailsLikeTheStoryboard)
{
    Direction::Request request = requestFor(PlannerSource::builtIn, "");
    request.planner.key.reset();
    request.film.frameProvider = PlannerSource::builtIn;
    const Direction::Written local = awaitResult(Direction::write(request, false, {}));
    EXPECT_FALSE(local.notice);
    EXPECT_FALSE(local.framesAllowed);
    // The opening and the page's two headings.
    EXPECT_EQ(local.storyboard.steps.size(), 3u);

    // The stop is requested before the work starts. It must surface as Cancelled and not turn into
    // a fallback with a notice, since a caller who stopped wants no video.
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(awaitResult(Direction::write(request, false, stopped.get_token())), Cancelled);

    // Sections none of whose headings can be matched: not even the page headings give a storyboard.
    request.page.sections = {{5, u"Orphan"_s, u"heading"_s, 0, {}}};
    EXPECT_EQ(failureOf(Direction::write(request, false, {})), "Could not read the generated plan. No matching sections.");
}

namespace {

// Gives a step a known id, so a test can name it as the hero; the action is a zoom unless another
// is passed.
DemoStep stepWithId(QUuid id, StepAction action = StepAction::Zoom{1.4, std::nullopt})
{
    DemoStep step;
    step.id = id;
    step.action = std::move(action);
    return step;
}

struct StyleCase {
    const char* name;
    FilmChoice film;
    std::optional<QString> named;
    std::optional<FilmTemplate> filmTemplate; // none: no style at all
    // Filled only when the writer's own template was used; a requested template or a computed
    // fallback leaves it empty.
    std::optional<FilmTemplate> suggested;
};

FilmChoice choiceOf(FilmGoal goal, std::optional<FilmTemplate> requested = std::nullopt, bool disabled = false)
{
    FilmChoice choice;
    choice.goal = goal;
    choice.filmTemplate = requested;
    choice.disabled = disabled;
    return choice;
}

} // namespace

TEST(DirectionStyle, RequestedTemplateWinsAndTheWritersIsTakenOnlyForTheGoal)
{
    // The second step serves as the hero in every row, so a style that simply took the first step
    // would be noticed.
    const std::vector<DemoStep> steps{stepWithId(QUuid::createUuid(), StepAction::Navigate{}),
        stepWithId(QUuid::createUuid()), stepWithId(QUuid::createUuid())};
    // Finds a template that suits the goal but is not impact. The rows request impact and let the
    // writer name this one, so the result shows whose choice won.
    const FilmTemplate hypeOther = [] {
        for (FilmTemplate film : goalOptions(FilmGoal::hype))
            if (film != FilmTemplate::impact)
                return film;
        return FilmTemplate::impact;
    }();
    const QString hypeOtherName = QString::fromLatin1(jsonName(hypeOther).data());
    const FilmTemplate otherGoal = goalOptions(FilmGoal::walkthrough).front();
    const QString otherGoalName = QString::fromLatin1(jsonName(otherGoal).data());
    // The template expected when the writer's name cannot be used. It is computed from the same
    // steps and flag that chooseStyle receives, so the test does not fix which template that is.
    const FilmTemplate suggestion = choiceOf(FilmGoal::hype).suggestion(steps, false);

    // The order is: disabled gives no style whatever else is set, then the requested template,
    // then the writer's if it belongs to the goal, then the computed suggestion. An unknown name
    // such as "zigzag" is treated like one of another goal.
    const std::vector<StyleCase> cases{
        {"disabled", choiceOf(FilmGoal::hype, FilmTemplate::impact, true), hypeOtherName, std::nullopt, std::nullopt},
        {"writer's of the goal, none requested", choiceOf(FilmGoal::hype), hypeOtherName, hypeOther, hypeOther},
        {"requested and writer's of the same goal", choiceOf(FilmGoal::hype, FilmTemplate::impact), hypeOtherName,
            FilmTemplate::impact, std::nullopt},
        {"writer's of another goal", choiceOf(FilmGoal::hype), otherGoalName, suggestion, std::nullopt},
        {"writer's name is no template", choiceOf(FilmGoal::hype), u"zigzag"_s, suggestion, std::nullopt},
        {"writer's of another goal, requested", choiceOf(FilmGoal::hype, FilmTemplate::impact), otherGoalName,
            FilmTemplate::impact, std::nullopt},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto style = Direction::chooseStyle(c.film, c.named, steps, steps[1].id, false);
        ASSERT_EQ(style.has_value(), c.filmTemplate.has_value());
        if (!style)
            continue;
        EXPECT_EQ(style->filmTemplate, *c.filmTemplate);
        EXPECT_EQ(style->suggested, c.suggested);
        EXPECT_EQ(style->hero, steps[1].id);
        // Comparing whole styles shows that chooseStyle changes nothing but the suggestion and the
        // hero compared with a style made for the template.
        FilmStyle expected = FilmStyle::madeFor(*c.filmTemplate);
        expected.suggested = c.suggested;
        expected.hero = steps[1].id;
        EXPECT_EQ(*style, expected);
    }
    // Without steps there is nothing to style. A hero id that matches no step is dropped, while
    // the style itself is still returned.
    EXPECT_FALSE(Direction::chooseStyle(choiceOf(FilmGoal::hype), std::nullopt, {}, std::nullopt, false));
    EXPECT_FALSE(Direction::chooseStyle(choiceOf(FilmGoal::hype), std::nullopt, steps, QUuid::createUuid(), false)->hero);
}

TEST(DirectionStyle, AStyleMadeForATemplateOpensOnTheResultForFiveOfThem)
{
    // Runs over the enum's name table, so a template added there is tested too and must not open
    // on the result unless it is also listed below.
    for (const auto& [film, name] : JsonEnumNames<FilmTemplate>::names) {
        SCOPED_TRACE(std::string(name));
        const FilmStyle style = FilmStyle::madeFor(film);
        const bool opens = film == FilmTemplate::impact || film == FilmTemplate::rush || film == FilmTemplate::replay
            || film == FilmTemplate::contrast || film == FilmTemplate::gallery;
        EXPECT_EQ(style.openOnResult, opens);
        EXPECT_EQ(style.intensity, 1.0);
        EXPECT_TRUE(style.useBackdrop);
        EXPECT_TRUE(style.enabled);
        EXPECT_FALSE(style.heroPosition || style.titles || style.direction || style.suggested || style.hero);
    }
}
