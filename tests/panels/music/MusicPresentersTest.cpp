#include "panels/music/MusicPanelState.h"
#include "panels/music/MusicTexts.h"
#include "panels/music/WaveformBars.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(WaveformBars, AsksForSeventyTwoLevelsASecondWithinTheirBounds)
{
    const std::pair<double, int> cases[]
        = {{60, 4320}, {5, 512}, {0.5, 512}, {7.2, 518}, {600, 30000}, {605, 30000}, {-1, 512}, {NAN, 512}};
    for (const auto& [seconds, bins] : cases)
        EXPECT_EQ(WaveformBars::binCount(seconds), bins) << seconds;
}

TEST(WaveformBars, SpacesAtMostFourThousandBarsAtLeastTwoPointSixApart)
{
    struct Case {
        double width;
        double step;
        int count;
    } const cases[] = {{120, 2.6, 46}, {20000, 5, 4000}, {10400, 2.6, 4000}, {1, 2.6, 1}, {0, 2.6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const WaveformBars::Spacing spacing = WaveformBars::spacing(c.width);
        EXPECT_DOUBLE_EQ(spacing.step, c.step);
        EXPECT_EQ(spacing.count, c.count);
    }
    const std::vector<float> loud(512, 1.0F);
    const std::vector<QRectF> bars = WaveformBars::bars(loud, {120, 40}, 10, 10);
    ASSERT_EQ(bars.size(), 46u);
    EXPECT_DOUBLE_EQ(bars[1].left() - bars[0].left(), 2.6);
    EXPECT_DOUBLE_EQ(bars[0].width(), 1.65);
    EXPECT_EQ(WaveformBars::bars(loud, {20000, 40}, 10, 10).size(), 4000u);
}

TEST(WaveformBars, LoopsShortMusicFromTheEndOfItsCrossfade)
{
    struct Case {
        double music;
        double video;
        double time;
        double heard;
    } const cases[] = {
        // Thirty seconds in a 45-second video: the second pass starts 0.35 s in.
        {30, 45, 29.9, 29.9},
        {30, 45, 30, 0.35},
        {30, 45, 40, 10.35},
        // One second in ten: a quarter-second overlap, passes of 0.75 s.
        {1, 10, 1, 0.25},
        {1, 10, 1.5, 0.75},
        {1, 10, 1.75, 0.25},
        // Less than 0.1 s short: no overlap, the very start again.
        {44.95, 45, 44.96, 0.01},
        // Longer than the video: its first 45 seconds once.
        {90, 45, 44, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << " in " << c.video << " at " << c.time);
        EXPECT_NEAR(WaveformBars::musicTime(c.time, c.music, c.video), c.heard, 1e-9);
    }
    EXPECT_DOUBLE_EQ(WaveformBars::overlap(1, 10), 0.25);
    EXPECT_DOUBLE_EQ(WaveformBars::overlap(30, 45), 0.35);
    EXPECT_DOUBLE_EQ(WaveformBars::overlap(44.95, 45), 0);
}

TEST(WaveformBars, DrawsLevelsCentredAndSilenceAsLowBars)
{
    // Two levels over a 2-second track in a 2-second video: the left half loud, the right half silent.
    const std::vector<QRectF> bars = WaveformBars::bars({1.0F, 0.0F}, {26, 40}, 2, 2);
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_DOUBLE_EQ(bars[0].height(), 36);
    EXPECT_DOUBLE_EQ(bars[0].top(), 2);
    EXPECT_DOUBLE_EQ(bars[9].height(), 1.5);
    EXPECT_DOUBLE_EQ(bars[9].center().y(), 20);
    EXPECT_TRUE(WaveformBars::bars({}, {26, 40}, 2, 2).empty()) << "no levels, no bars";
    EXPECT_TRUE(WaveformBars::bars({1.0F}, {0, 40}, 2, 2).empty()) << "no width, no bars";
    EXPECT_EQ(WaveformBars::path(bars).boundingRect().left(), 0);
}

TEST(MusicTexts, CostNoteRoundsTheRequestedLengthUpAndSaysWhenItLoops)
{
    const QString tail = QStringLiteral(" Uses your ElevenLabs credits.");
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
    EXPECT_EQ(MusicTexts::detail(44.95, 45), QStringLiteral("00:44.9"));
    EXPECT_EQ(MusicTexts::detail(90, 45), QStringLiteral("01:30.0"));
    EXPECT_EQ(MusicTexts::percent(0.35, QLocale(QLocale::English)), QStringLiteral("35%"));
    EXPECT_EQ(MusicTexts::percent(0.35, QLocale(QLocale::German)), QString::fromUtf8("35\u00A0%"));
    EXPECT_EQ(MusicTexts::percent(0.326, QLocale(QLocale::English)), QStringLiteral("33%"));
}

TEST(MusicTexts, SummaryOfTheChoice)
{
    const QString letters = QString(60, u'a');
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
        EXPECT_EQ(state.styleEnabled, !c.input.operation);
        EXPECT_EQ(state.description, c.input.brief.mood == MusicMood::custom);
        EXPECT_EQ(state.generateTitle,
            c.input.hasTrack ? QStringLiteral("Generate replacement") : QStringLiteral("Generate music"));
    }
}
