/*
 * Tests how a planner's answer becomes a directed cut, and how that cut is validated, edited and
 * stored. An answer numbers its shots and its hero from 1 in scene order; resolving it against the
 * script gives shots keyed by step id. The small builders make an answer that resolves, and most
 * tests then change one detail and look at the outcome. Failures are compared by their full
 * sentence.
 */
#include "model/DirectedCut.h"

#include "JsonTesting.h"
#include "model/FilmStyle.h"
#include "model/PlannerError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;
using Camera = ShotPlan::Camera;
using Framing = ShotPlan::Framing;

namespace {

// The sentence for answers whose counts, numbers or ids don't fit the script. Bad values within
// one shot get a sentence that names the scene instead.
const QString incomplete
    = u"Could not read the generated plan. The director didn\u2019t return a valid shot for every scene."_s;

// A shot that passes the validity check, with framing and original caption left unset. Later tests
// lean on its values: the strength of 0.3 and the dolly camera qualify for detail framing, and the
// sweep shows whether a transition was replaced.
ShotPlan shot(int index)
{
    ShotPlan plan;
    plan.index = index;
    plan.observation = u"A pricing table with three plans"_s;
    plan.camera = Camera::dolly;
    plan.x = 0.4;
    plan.y = 0.6;
    plan.at = 0.5;
    plan.strength = 0.3;
    plan.transition = ShotPlan::Transition::sweep;
    plan.title = ShotPlan::Title::side;
    plan.headline = u"Pick a plan"_s;
    return plan;
}

// Captions count from 1, like shot numbers. The ids come from each step's construction and must
// differ, since a cut keys its shots by them.
std::vector<DemoStep> steps(int count)
{
    std::vector<DemoStep> result(count);
    for (int i = 0; i < count; ++i)
        result[i].caption = u"Scene %1"_s.arg(i + 1);
    return result;
}

DirectedCut::Response answer(int count, int hero = 1)
{
    DirectedCut::Response response;
    for (int i = 1; i <= count; ++i)
        response.shots.push_back(shot(i));
    response.hero = hero;
    return response;
}

// Returns an empty string when the answer resolves, so a comparison with QString() means success.
// Exceptions of another type pass through and fail the test.
QString failure(const DirectedCut::Response& response, const std::vector<DemoStep>& script, bool pinned = false,
    const std::set<int>& repeated = {})
{
    try {
        response.resolve(script, pinned, repeated);
    } catch (const PlannerError& error) {
        EXPECT_EQ(error.kind(), PlannerError::Case::invalidPlan);
        return error.sentence();
    }
    return {};
}

TEST(ShotPlanValidity, Ranges)
{
    struct Case {
        const char* name;
        std::function<void(ShotPlan&)> change;
        bool valid;
    };
    // Rows sit on and just past the limits: index 1 to 60, observation up to 120, landing time up
    // to 0.9 inclusive. The emoji row has 38 characters, but each emoji takes two UTF-16 units, so
    // 25 + 26 = 51 exceeds the limit of 50. Line breaks include U+2028 and U+0085, not just \n.
    const Case cases[] = {
        {"asAnswered", [](ShotPlan&) {}, true},
        {"index0", [](ShotPlan& s) { s.index = 0; }, false},
        {"index61", [](ShotPlan& s) { s.index = 61; }, false},
        {"blankObservation", [](ShotPlan& s) { s.observation = u" \n\t "_s; }, false},
        {"observation121", [](ShotPlan& s) { s.observation = QString(121, u'o'); }, false},
        {"observation120", [](ShotPlan& s) { s.observation = QString(120, u'o'); }, true},
        {"xAbove", [](ShotPlan& s) { s.x = 1.01; }, false},
        {"yBelow", [](ShotPlan& s) { s.y = -0.01; }, false},
        {"atLow", [](ShotPlan& s) { s.at = 0.05; }, false},
        {"atEdge", [](ShotPlan& s) { s.at = 0.9; }, true},
        {"strengthNaN", [](ShotPlan& s) { s.strength = std::nan(""); }, false},
        {"headline50", [](ShotPlan& s) { s.headline = QString(50, u'h'); }, true},
        {"headline51", [](ShotPlan& s) { s.headline = QString(51, u'h'); }, false},
        {"headlineEmoji", [](ShotPlan& s) { s.headline = QString(25, u'h') + u"\U0001F600"_s.repeated(13); }, false},
        {"headlineBreak", [](ShotPlan& s) { s.headline = u"Two\nlines"_s; }, false},
        {"headlineSeparator", [](ShotPlan& s) { s.headline = u"Two\u2028lines"_s; }, false},
        {"headlineNel", [](ShotPlan& s) { s.headline = u"Two\u0085lines"_s; }, false},
    };
    for (const auto& c : cases) {
        ShotPlan plan = shot(1);
        c.change(plan);
        EXPECT_EQ(plan.valid(), c.valid) << c.name;
    }
}

TEST(ShotPlanJson, OptionalKeysAndRoundTrip)
{
    ShotPlan plan = shot(2);
    auto json = encodeJson(plan);
    EXPECT_EQ(keysOf(json),
        (std::vector<std::string>{
            "index", "observation", "camera", "x", "y", "at", "strength", "transition", "title", "headline"}));
    EXPECT_EQ(roundTrip(plan), plan);
    plan.framing = Framing::full;
    // An empty original caption is not the same as none and must survive the round trip.
    plan.originalCaption = u""_s;
    EXPECT_EQ(encodeJson(plan)["framing"], "full");
    EXPECT_EQ(roundTrip(plan), plan);
    // The headline may be empty, but its key is required.
    json.erase("headline");
    EXPECT_NE(readError<ShotPlan>(json.dump()), "");
    // Read as stored: out-of-range values are kept for the validity check.
    json = encodeJson(shot(99));
    json["at"] = 4;
    EXPECT_DOUBLE_EQ(read<ShotPlan>(json.dump()).at, 4);
}

TEST(DirectedCutResolve, RejectsIncompleteAnswers)
{
    const auto six = steps(6);
    // Five shots for six scenes, then heroes on either side of the range 1 to 6.
    EXPECT_EQ(failure(answer(5), six), incomplete);
    EXPECT_EQ(failure(answer(6, 0), six), incomplete);
    EXPECT_EQ(failure(answer(6, 7), six), incomplete);
    auto misnumbered = answer(6);
    // The shots now count 1, 3, 3, 4, 5, 6; the right number of them isn't enough.
    misnumbered.shots[1].index = 3;
    EXPECT_EQ(failure(misnumbered, six), incomplete);
    // Script and answer agree here, yet 61 scenes exceed the limit of 60 and none at all is
    // refused too. Sixty pass below.
    EXPECT_EQ(failure(answer(61), steps(61)), incomplete);
    EXPECT_EQ(failure(answer(0), steps(0)), incomplete);
    auto twice = steps(2);
    // With a shared id, two shots would fall on one key.
    twice[1].id = twice[0].id;
    EXPECT_EQ(failure(answer(2), twice), incomplete);
    EXPECT_EQ(failure(answer(60), steps(60)), QString());
}

TEST(DirectedCutResolve, LandingTimesAndUnusableShots)
{
    const auto three = steps(3);
    // A landing time between 0 and 1 is pulled into 0.1 to 0.9 instead of being refused, so 0.02
    // becomes 0.1 and 0.97 becomes 0.9.
    const std::pair<double, double> pulled[] = {{0.02, 0.1}, {0.97, 0.9}, {0, 0.1}, {1, 0.9}, {0.4, 0.4}};
    for (const auto& [at, expected] : pulled) {
        auto response = answer(3);
        response.shots[2].at = at;
        EXPECT_DOUBLE_EQ(response.resolve(three, false, {}).shots.at(three[2].id).at, expected);
    }
    const auto unusable = u"Could not read the generated plan. Scene 3 returned unusable framing or title values."_s;
    // These can't be repaired: a time of 1.4 lies outside 0 to 1 and is not pulled in. The change
    // goes to the third shot, hence "Scene 3" in the sentence.
    const std::function<void(ShotPlan&)> breaks[] = {
        [](ShotPlan& s) { s.at = 1.4; },
        [](ShotPlan& s) { s.headline = u"Line\rbreak"_s; },
        [](ShotPlan& s) { s.headline = QString(51, u'x'); },
        [](ShotPlan& s) { s.observation = u"    "_s; },
    };
    for (const auto& change : breaks) {
        auto response = answer(3);
        change(response.shots[2]);
        EXPECT_EQ(failure(response, three), unusable);
    }
    auto exact = answer(3);
    exact.shots[2].headline = QString(50, u'x');
    EXPECT_EQ(failure(exact, three), QString());
}

TEST(DirectedCutResolve, AdjustsTheShots)
{
    // The first shot has nothing to come from, so its whip becomes a cut, while the third keeps
    // its sweep. A caption title clears the headline. Each shot records its step's caption, and
    // none where the step has none.
    auto script = steps(4);
    script[3].caption.reset();
    auto response = answer(4, 2);
    response.shots[0].transition = ShotPlan::Transition::whip;
    response.shots[1].title = ShotPlan::Title::caption;
    const auto cut = response.resolve(script, false, {});
    EXPECT_TRUE(cut.enabled);
    EXPECT_EQ(cut.hero, script[1].id);
    EXPECT_TRUE(cut.valid());
    EXPECT_EQ(cut.shots.at(script[0].id).transition, ShotPlan::Transition::cut);
    EXPECT_EQ(cut.shots.at(script[2].id).transition, ShotPlan::Transition::sweep);
    EXPECT_EQ(cut.shots.at(script[1].id).headline, QString());
    EXPECT_EQ(cut.shots.at(script[2].id).headline, u"Pick a plan"_s);
    EXPECT_EQ(cut.shots.at(script[0].id).originalCaption, u"Scene 1"_s);
    EXPECT_FALSE(cut.shots.at(script[3].id).originalCaption);

    // The shots would qualify for detail framing as repeated scenes, so this shows that pinning
    // wins over it.
    const auto pinned = answer(4, 1).resolve(script, true, {1, 2, 3, 4});
    for (const auto& [id, plan] : pinned.shots) {
        EXPECT_EQ(plan.camera, Camera::inherit);
        EXPECT_EQ(plan.framing, Framing::natural);
    }
}

TEST(DirectedCutResolve, RepeatedScenesGetDetail)
{
    struct Case {
        const char* name;
        std::function<void(ShotPlan&, DemoStep&)> change;
        std::optional<Framing> framing;
    };
    // The unchanged row gains detail framing, and natural framing is replaced by it. A strength of
    // 0.2, a wide or follow camera, or an effect on the step prevents that, and full framing is
    // kept.
    const Case cases[] = {
        {"qualifies", [](ShotPlan&, DemoStep&) {}, Framing::detail},
        {"natural", [](ShotPlan& s, DemoStep&) { s.framing = Framing::natural; }, Framing::detail},
        {"weak", [](ShotPlan& s, DemoStep&) { s.strength = 0.2; }, std::nullopt},
        {"wide", [](ShotPlan& s, DemoStep&) { s.camera = Camera::wide; }, std::nullopt},
        {"follow", [](ShotPlan& s, DemoStep&) { s.camera = Camera::follow; }, std::nullopt},
        {"full", [](ShotPlan& s, DemoStep&) { s.framing = Framing::full; }, Framing::full},
        {"effect", [](ShotPlan&, DemoStep& step) { step.effects.push_back(StepEffect{}); }, std::nullopt},
    };
    for (const auto& c : cases) {
        auto script = steps(2);
        auto response = answer(2);
        c.change(response.shots[1], script[1]);
        // Repeated scenes are given by number from 1, so {2} means script[1]; the first scene must
        // stay without framing.
        const auto cut = response.resolve(script, false, {2});
        EXPECT_EQ(cut.shots.at(script[1].id).framing, c.framing) << c.name;
        EXPECT_FALSE(cut.shots.at(script[0].id).framing) << c.name;
    }
}

TEST(DirectedCutValidity, HeroAndCount)
{
    auto script = steps(3);
    auto cut = answer(3).resolve(script, false, {});
    EXPECT_TRUE(cut.valid());
    // Switching a cut off doesn't make it invalid.
    cut.enabled = false;
    EXPECT_TRUE(cut.valid());
    // The hero must be the id of one of the shots.
    cut.hero = QUuid::createUuid();
    EXPECT_FALSE(cut.valid());
    EXPECT_FALSE(DirectedCut{}.valid());
    const auto many = steps(61);
    DirectedCut large;
    // Filled in directly, because resolving would refuse 61 scenes. The repeated index 1 is no
    // obstacle to validity, which the check after the erase confirms.
    for (int i = 0; i < 61; ++i)
        large.shots[many[i].id] = shot(1);
    large.hero = many[0].id;
    EXPECT_FALSE(large.valid());
    large.shots.erase(many[60].id);
    EXPECT_TRUE(large.valid());
}

TEST(DirectedCutEdits, OnlyExistingShotsChange)
{
    const auto script = steps(2);
    FilmStyle style;
    // Without a direction the edit does nothing and doesn't create one.
    style.editShot(script[0].id, [](ShotPlan& s) { s.at = 0.2; });
    EXPECT_FALSE(style.direction);
    style.direction = answer(2).resolve(script, false, {});
    style.editShot(script[0].id, [](ShotPlan& s) { s.headline = u"Fresh"_s; });
    EXPECT_EQ(style.direction->shots.at(script[0].id).headline, u"Fresh"_s);
    const auto kept = style;
    // An unknown id adds no shot, so the style equals the copy taken before.
    style.editShot(QUuid::createUuid(), [](ShotPlan& s) { s.headline = u"Lost"_s; });
    EXPECT_EQ(style, kept);
    // Edits aren't checked when they are made: the broken headline is stored and shows up only in
    // valid().
    style.editShot(script[1].id, [](ShotPlan& s) { s.headline = u"Two\nlines"_s; });
    EXPECT_FALSE(style.valid());
}

TEST(DirectedCutJson, ShotsAlternateKeysAndValues)
{
    const auto script = steps(2);
    const auto cut = answer(2, 2).resolve(script, false, {});
    const auto json = encodeJson(cut);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"shots", "hero", "enabled"}));
    // Two shots make four entries, each id followed by its plan.
    ASSERT_EQ(json["shots"].size(), 4u);
    EXPECT_TRUE(json["shots"][0].is_string());
    EXPECT_TRUE(json["shots"][1].is_object());
    EXPECT_EQ(roundTrip(cut), cut);

    auto odd = json;
    // Dropping the last entry leaves an id without a plan.
    odd["shots"].erase(odd["shots"].size() - 1);
    EXPECT_NE(readError<DirectedCut>(odd.dump()), "");
    auto missing = json;
    missing.erase("enabled");
    EXPECT_NE(readError<DirectedCut>(missing.dump()), "");

    // An empty shot list is readable, since counts are judged on resolving, but the hero key is
    // required.
    const auto response = read<DirectedCut::Response>(R"({"shots":[],"hero":3})");
    EXPECT_EQ(response.hero, 3);
    EXPECT_NE(readError<DirectedCut::Response>(R"({"shots":[]})"), "");
}

} // namespace
