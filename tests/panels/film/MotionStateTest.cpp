/*
 * Feeds MotionState::of hand-built inputs and checks the display values it returns, with no model
 * or widget involved. One helper gives a tall panel on a recorded project, the other a stored film
 * style, and the tests then vary the fields they are about. Each call computes a new state, so one
 * Inputs object can be changed and reused within a test.
 */
#include "panels/film/MotionState.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Side = MotionState::Side;

// Starts from the template's own defaults and overrides just the switch and the suggestion, so
// properties such as openOnResult keep the value madeFor gives them.
FilmStyle style(FilmTemplate film, bool enabled = true, std::optional<FilmTemplate> suggested = std::nullopt)
{
    FilmStyle made = FilmStyle::madeFor(film);
    made.enabled = enabled;
    made.suggested = suggested;
    return made;
}

MotionState::Inputs tall()
{
    MotionState::Inputs in;
    in.recorded = true;
    in.height = 600;
    return in;
}

} // namespace

TEST(MotionState, TheCollectionHeaderAndSideFollowTheStoredStyle)
{
    struct Case {
        const char* name;
        std::optional<FilmStyle> stored;
        std::optional<FilmGoal> collection;
        FilmGoal goal;
        bool original;
        Side side;
        QString sideText;
        bool sideMuted;
    };
    // The shown goal is the chosen collection if there is one, else that of the stored template,
    // even when switched off (rush gives hype), else cinematic. A suggestion takes precedence over
    // the shortcut: in the third case orbit is active outside the shown hype list, yet the side
    // shows the muted AI pick.
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, FilmGoal::cinematic, true, Side::none, {}, false},
        {"switched off with a suggestion", style(FilmTemplate::rush, false, FilmTemplate::orbit), std::nullopt,
            FilmGoal::hype, true, Side::aiPick, QStringLiteral("AI pick \u00B7 Orbit"), false},
        {"the suggestion is active", style(FilmTemplate::orbit, true, FilmTemplate::orbit), FilmGoal::hype,
            FilmGoal::hype, false, Side::aiPick, QStringLiteral("AI pick \u00B7 Orbit"), true},
        {"active in another collection", style(FilmTemplate::orbit), FilmGoal::founder, FilmGoal::founder, false,
            Side::shortcut, QStringLiteral("Orbit"), false},
        {"active in the shown collection", style(FilmTemplate::orbit), std::nullopt, FilmGoal::cinematic, false,
            Side::none, {}, false},
    };
    for (const Case& c : cases) {
        MotionState::Inputs in = tall();
        in.stored = c.stored;
        in.collection = c.collection;
        const MotionState state = MotionState::of(in);
        EXPECT_EQ(state.goal, c.goal) << c.name;
        EXPECT_EQ(state.original, c.original) << c.name;
        EXPECT_EQ(state.originalEnabled, !c.original) << c.name;
        EXPECT_EQ(state.side, c.side) << c.name;
        EXPECT_EQ(state.sideText, c.sideText) << c.name;
        EXPECT_EQ(state.sideMuted, c.sideMuted) << c.name;
        EXPECT_EQ(state.options, goalOptions(c.goal)) << c.name;
        EXPECT_EQ(state.options.size(), 5u) << c.name;
        EXPECT_EQ(state.active.has_value(), !c.original) << c.name;
    }
    EXPECT_EQ(MotionState::of(tall()).goalName, QStringLiteral("Cinematic"));
}

TEST(MotionState, RowsAreCompactBelowFiveHundredPointsAndLocksDisableTheColumnUnlessDirecting)
{
    MotionState::Inputs in = tall();
    // The limit itself counts as full height: 499.9 is compact, 500 is not.
    in.height = 499.9;
    EXPECT_TRUE(MotionState::of(in).compact);
    in.height = 500;
    EXPECT_FALSE(MotionState::of(in).compact);

    in.stored = style(FilmTemplate::lift);
    in.locked = true;
    EXPECT_FALSE(MotionState::of(in).columnEnabled);
    EXPECT_FALSE(MotionState::of(in).originalEnabled);
    in.directing = true;
    EXPECT_TRUE(MotionState::of(in).columnEnabled);
    EXPECT_FALSE(MotionState::of(in).originalEnabled);
}

TEST(MotionState, TheControlsLabelTheOpeningAndWarnWithoutRoomForIt)
{
    MotionState::Inputs in = tall();
    in.stored = style(FilmTemplate::contrast);
    // 72.25 s is one minute and 12.25 s, shown as 01:12.2 with the half tenth dropped.
    in.heroTime = 72.25;
    in.opening = 0;
    MotionState state = MotionState::of(in);
    EXPECT_EQ(state.resultLabel, QStringLiteral("Compare with result"));
    ASSERT_TRUE(state.active->openOnResult);
    EXPECT_TRUE(state.resultRow);
    EXPECT_EQ(state.heroTime, QStringLiteral("01:12.2"));
    EXPECT_TRUE(state.noRoom);
    in.opening = 0.4;
    EXPECT_FALSE(MotionState::of(in).noRoom);

    in.stored = style(FilmTemplate::orbit);
    in.stored->openOnResult = true;
    EXPECT_EQ(MotionState::of(in).resultLabel, QStringLiteral("Show result first"));
    // The style still asks to open on the result, but with neither a hero time nor an opening the
    // row is hidden.
    in.heroTime.reset();
    in.opening.reset();
    EXPECT_FALSE(MotionState::of(in).resultRow);

    in.captions = false;
    in.recorded = false;
    state = MotionState::of(in);
    EXPECT_FALSE(state.titlesEnabled);
    EXPECT_FALSE(state.canUseFrame);
}

TEST(MotionState, ThePercentageRoundsHalvesAwayFromZero)
{
    // percentOf is called without a locale, and some locales put a space before the sign, so the
    // default is fixed to match the expected texts. It stays set for later tests in the process.
    QLocale::setDefault(QLocale::c());
    // 0.125 is 12.5 percent and must give 13, where rounding halves to even would give 12; 0.005
    // is half a percent and gives 1, while 0.004 falls to 0.
    const std::pair<double, const char*> cases[]
        = {{0.5, "50%"}, {1, "100%"}, {0, "0%"}, {0.125, "13%"}, {0.005, "1%"}, {0.004, "0%"}};
    for (const auto& [intensity, text] : cases)
        EXPECT_EQ(MotionState::percentOf(intensity), QString::fromLatin1(text)) << intensity;
}
