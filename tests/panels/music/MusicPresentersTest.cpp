/*
 * Checks the texts and the computed state behind the music panel by passing values in and
 * comparing what comes back, without widgets or a model. The percentage takes its locale as an
 * argument, so its expected texts do not vary with the machine.
 */
#include "panels/music/MusicPanelState.h"
#include "panels/music/MusicTexts.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(MusicTexts, CostNoteRoundsTheRequestedLengthUpAndSaysWhenItLoops)
{
    const QString tail = QStringLiteral(" Uses your ElevenLabs credits.");
    // The announced length is rounded up and kept between 3 and 60: 2.0 is raised to 3, 45.2
    // becomes 46 and 90 is held at 60. The loop sentence appears for 90 but not for exactly 60.
    const std::pair<double, const char*> cases[] = {
        {2.0, "About 3 seconds of instrumental music."},
        {45.2, "About 46 seconds of instrumental music."},
        {60.0, "About 60 seconds of instrumental music."},
        {90.0, "About 60 seconds of instrumental music. The music loops to fit."},
    };
    for (const auto& [duration, note] : cases)
        EXPECT_EQ(MusicTexts::costNote(true, duration), QString::fromUtf8(note) + tail) << duration;
    EXPECT_EQ(MusicTexts::costNote(false, 90),
        QStringLiteral("Use your own key to generate an instrumental, or import a local track for free."));
}

TEST(MusicTexts, DetailAndPercentage)
{
    EXPECT_EQ(MusicTexts::detail(30, 45), QString::fromUtf8("00:30.0 · Loops with a crossfade"));
    // A track 0.05 s short of the video is not said to loop, so the comparison has some tolerance.
    // The time is cut to tenths, since rounding would give 00:45.0.
    EXPECT_EQ(MusicTexts::detail(44.95, 45), QStringLiteral("00:44.9"));
    EXPECT_EQ(MusicTexts::detail(90, 45), QStringLiteral("01:30.0"));
    EXPECT_EQ(MusicTexts::percent(0.35, QLocale(QLocale::English)), QStringLiteral("35%"));
    EXPECT_EQ(MusicTexts::percent(0.35, QLocale(QLocale::German)), QString::fromUtf8("35\u00A0%"));
    EXPECT_EQ(MusicTexts::percent(0.326, QLocale(QLocale::English)), QStringLiteral("33%"));
}

TEST(MusicTexts, SummaryOfTheChoice)
{
    const QString letters = QString(60, u'a');
    // With the keys mood the description is passed over. Custom text is trimmed before it is cut,
    // so the two leading blanks do not use up any of the 52 characters.
    const std::pair<std::optional<MusicBrief>, QString> cases[] = {
        {std::nullopt, QStringLiteral("Off")},
        {MusicBrief{MusicMood::keys, QStringLiteral("ignored"), std::nullopt}, QStringLiteral("Warm piano")},
        {MusicBrief{MusicMood::custom, QStringLiteral("  ") + letters, std::nullopt}, QString(52, u'a')},
        {MusicBrief{MusicMood::custom, QStringLiteral(" slow strings\n"), std::nullopt},
            QStringLiteral("slow strings")},
    };
    for (const auto& [brief, summary] : cases)
        EXPECT_EQ(MusicTexts::summary(brief), summary);
}

TEST(MusicPanelState, ChoosesTheActionAreaAndWhatIsEnabled)
{
    using Action = MusicPanelState::Action;
    const MusicBrief pulse;
    const MusicBrief blank{MusicMood::custom, QStringLiteral("  "), std::nullopt};
    // The inputs below are given by position and several are bools, so a member added or moved in
    // Input can shift them without a compile error. With no key the action is connect while
    // generateEnabled stays true: that flag does not reflect the key. Composing keeps the composer
    // on show, importing replaces it with its own progress.
    struct Case {
        const char* name;
        MusicPanelState::Input input;
        Action action;
        bool generateEnabled;
        bool composer;
    } const cases[] = {
        {"no key", {false, false, std::nullopt, false, false, true, pulse}, Action::connect, true, true},
        {"key", {true, false, std::nullopt, false, false, true, pulse}, Action::generate, true, true},
        {"blank custom", {true, false, std::nullopt, false, false, true, blank}, Action::generate, false, true},
        {"no steps", {true, false, std::nullopt, false, false, false, pulse}, Action::generate, false, true},
        {"locked", {true, true, std::nullopt, false, true, true, pulse}, Action::generate, false, true},
        {"composing", {true, true, MusicOperation::composing, false, true, true, pulse}, Action::progress, false, true},
        {"importing", {false, true, MusicOperation::importing, false, true, true, pulse}, Action::progress, false,
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MusicPanelState state = MusicPanelState::of(c.input);
        EXPECT_EQ(state.action, c.action);
        EXPECT_EQ(state.generateEnabled, c.generateEnabled);
        EXPECT_EQ(state.composer, c.composer);
        EXPECT_EQ(state.importProgress, !c.composer);
        EXPECT_EQ(state.mix, c.input.hasTrack);
        EXPECT_EQ(state.mixEnabled, !c.input.scriptLocked);
        EXPECT_EQ(state.importEnabled, !c.input.scriptLocked);
        // Depends on running work and not on the lock: in the locked case, which has no operation,
        // the style can still be changed.
        EXPECT_EQ(state.styleEnabled, !c.input.operation);
        EXPECT_EQ(state.description, c.input.brief.mood == MusicMood::custom);
        EXPECT_EQ(state.generateTitle,
            c.input.hasTrack ? QStringLiteral("Generate replacement") : QStringLiteral("Generate music"));
    }
}
