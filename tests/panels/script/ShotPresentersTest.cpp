/*
 * Checks the value types behind the shot inspector without building a widget or a model. A table
 * of inputs goes through ShotInspectorState::of and is compared field by field, limitedBrief is
 * compared with the text that should survive the cut, and ShotNames turns enum values, ids and
 * positions into text. The tests share no state, so their order does not matter.
 */
#include "panels/script/ShotInspectorState.h"
#include "panels/script/ShotNames.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(ShotInspectorStateTest, TheRequestFollowsTheSourceTheAccountAndTheSceneLimit)
{
    using R = ShotInspectorState::Request;
    using S = PlannerSource;
    struct Case {
        const char* name;
        ShotInspectorState::Input input;
        bool header;
        bool controls;
        R request;
        bool charges;
    };
    // Fields left out of an Input keep their defaults, and the designators must follow the order
    // in which Input declares them. The rows with 60 and 61 scenes sit on both sides of the limit:
    // 60 still asks for a brief and charges, 61 does neither.
    const Case cases[] = {
        {"built-in", {.source = S::builtIn, .scenes = 3}, false, false, R::chooseDirector, false},
        {"hosted, signed out", {.source = S::kestrava, .needsSignIn = true, .scenes = 3}, false, false, R::signIn, false},
        {"hosted, signed in", {.source = S::kestrava, .scenes = 3}, false, false, R::brief, false},
        {"own key, 60 scenes", {.source = S::openAI, .scenes = 60}, false, false, R::brief, true},
        {"own key, 61 scenes", {.source = S::gemini, .scenes = 61}, false, false, R::tooManyScenes, false},
        {"built-in ignores the limit", {.source = S::builtIn, .scenes = 61}, false, false, R::chooseDirector, false},
        {"direction", {.hasDirection = true, .enabled = true, .source = S::api}, true, true, R::none, false},
        {"direction off", {.hasDirection = true, .enabled = false, .source = S::api}, true, false, R::none, false},
        {"repeat pass", {.hasDirection = true, .enabled = true, .repeatPass = true, .source = S::openRouter}, true,
            false, R::brief, true},
    };
    for (const Case& c : cases) {
        const ShotInspectorState state = ShotInspectorState::of(c.input);
        EXPECT_FALSE(state.progress) << c.name;
        EXPECT_EQ(state.header, c.header) << c.name;
        EXPECT_EQ(state.controls, c.controls) << c.name;
        EXPECT_EQ(state.request, c.request) << c.name;
        EXPECT_EQ(state.charges, c.charges) << c.name;
    }
    // While scenes are directed only the progress shows.
    const ShotInspectorState directing
        = ShotInspectorState::of({.directing = true, .hasDirection = true, .enabled = true, .source = S::openAI});
    // Compared as a whole, so the direction and the source in the input must not leak into header,
    // controls, request or charges.
    EXPECT_EQ(directing, (ShotInspectorState{.progress = true}));
}

TEST(ShotInspectorStateTest, TheBriefKeeps440CharactersAndNeverCutsOneInHalf)
{
    // One short of the limit, so whatever is appended next is the 440th character.
    const QString a439(439, u'a');
    const QString family = QString::fromUtf8("👩‍👩‍👧");
    const QString flag = QString::fromUtf8("🇩🇪");
    struct Case {
        const char* name;
        QString brief;
        QString kept;
    };
    // A character here is what a reader sees as one, not a QChar. The family is three emoji with
    // two joiners, 8 QChars, so 439 letters plus the family keep 447 QChars.
    const Case cases[] = {
        {"short", QStringLiteral("Slow orbit"), QStringLiteral("Slow orbit")},
        {"exactly 440", QString(440, u'b'), QString(440, u'b')},
        {"500 letters", QString(500, u'c'), QString(440, u'c')},
        {"an emoji sequence as the 440th", a439 + family + QStringLiteral("zz"), a439 + family},
        {"a flag as the 441st", QString(440, u'd') + flag, QString(440, u'd')},
        {"surrogate pairs", QString::fromUtf8("😀").repeated(441), QString::fromUtf8("😀").repeated(440)},
        {"a combining mark stays with its letter", a439 + QString::fromUtf8("e\u0301") + u'x',
            a439 + QString::fromUtf8("e\u0301")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShotInspectorState::limitedBrief(c.brief), c.kept) << c.name;
}

TEST(ShotNamesTest, MenusGroupsAndFocusValues)
{
    EXPECT_EQ(ShotNames::camera(ShotPlan::Camera::inherit), QStringLiteral("Template"));
    EXPECT_FALSE(ShotNames::camera(ShotPlan::Camera::orbit).isEmpty());
    EXPECT_EQ(ShotNames::framing(ShotPlan::Framing::detail), QStringLiteral("Detail"));
    EXPECT_EQ(ShotNames::transition(ShotPlan::Transition::whip), QStringLiteral("Whip"));
    EXPECT_EQ(ShotNames::title(ShotPlan::Title::punch), QStringLiteral("Punch"));

    const QUuid scene = QUuid::fromString(QStringLiteral("{0f8e2c1a-7b3d-4e5f-9a6b-1c2d3e4f5a6b}"));
    // The id is appended in upper case and without its braces.
    EXPECT_EQ(
        ShotNames::group(QStringLiteral("focus"), scene), QStringLiteral("focus0F8E2C1A-7B3D-4E5F-9A6B-1C2D3E4F5A6B"));

    // Position divided by size, then held between 0 and 1 on each axis: (-20, 300) in a 100 by 100
    // area gives -0.2 and 3, which become 0 and 1.
    const std::pair<QPointF, QPointF> points[] = {{{50, 25}, {0.5, 0.25}}, {{-20, 300}, {0, 1}}, {{120, -1}, {1, 0}}};
    for (const auto& [at, focus] : points)
        EXPECT_EQ(ShotNames::focus(at, {100, 100}), focus);
    // Below one point of width the position itself is the fraction.
    EXPECT_EQ(ShotNames::focus({0.3, 0.7}, {0.5, 0.5}), QPointF(0.3, 0.7));
    // The fraction of a percent is dropped, not rounded: 72.99 reads 72%.
    EXPECT_EQ(ShotNames::focusValue(0.409, 0.7299), QStringLiteral("40%, 72%"));
    EXPECT_EQ(ShotNames::percent(0.1), QStringLiteral("10%"));
}
