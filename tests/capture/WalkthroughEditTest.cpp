/*
 * Checks how a recorded take is cut into scenes, cues and zoom regions. Clicks decide the cuts,
 * pointer moves stand in when there are none, and a take with neither is split evenly. The
 * expected numbers follow from fixed offsets: a scene starts 0.65 s before its click, the cue
 * looks 0.13 s before it, and the region runs from 0.64 s before to 2.05 s after. In tightened
 * takes the cues keep source times, while steps and regions move to the shortened film.
 */
#include "capture/WalkthroughEdit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

const QSizeF viewport(1440, 900);

InteractionEvent sample(double time, QPointF point, bool clicked = false)
{
    return InteractionEvent{time, point, clicked, std::nullopt};
}

InteractionEvent click(double time, QPointF point = {720, 450})
{
    return sample(time, point, true);
}

Recording take(double duration, std::vector<InteractionEvent> events = {})
{
    Recording recording;
    recording.rawURL = QUrl::fromLocalFile(QStringLiteral("/nonexistent/raw.mp4"));
    recording.duration = duration;
    recording.viewport = viewport;
    recording.events = std::move(events);
    return recording;
}

const CaptureSource window{CaptureSource::Kind::window, QStringLiteral("Board"), QUuid::createUuid()};
const CaptureSource web{CaptureSource::Kind::web, QStringLiteral("Page"), QUuid::createUuid()};

std::optional<WalkthroughEdit> cut(const Recording& recording, bool tighten = false,
    const std::map<double, QString>& labels = {}, const CaptureSource& source = window)
{
    return WalkthroughEdit::make(recording, source, AspectRatio::landscape, tighten, labels);
}

// A step's duration and the seconds of its wait must agree. A fatal assertion leaves only this
// helper, so the calling test goes on after it.
void expectDurations(const DemoScript& script, const std::vector<double>& expected)
{
    ASSERT_EQ(script.steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(script.steps[i].duration, expected[i], 1e-9) << "scene " << i;
        const auto* wait = script.steps[i].action.as<StepAction::Wait>();
        ASSERT_NE(wait, nullptr);
        EXPECT_NEAR(wait->seconds, expected[i], 1e-9);
    }
}

} // namespace

TEST(WalkthroughEdit, RefusesTakesThatCannotBeCut)
{
    // Both limits are inclusive: 0.5 s and 3600 s are accepted. NaN has to be refused too,
    // although every ordered comparison with it is false.
    EXPECT_FALSE(cut(take(0.4)));
    EXPECT_FALSE(cut(take(3600.5)));
    EXPECT_FALSE(cut(take(std::nan(""))));
    EXPECT_TRUE(cut(take(3600)));
    EXPECT_TRUE(cut(take(0.5)));
    Recording flat = take(10);
    // Focus points are fractions of the viewport, so a height of zero would leave nothing to
    // divide by.
    flat.viewport = QSizeF(1440, 0);
    EXPECT_FALSE(cut(flat));
    Recording sliced = take(10);
    sliced.slices.push_back(SourceRange{0, 10, 10, std::nullopt});
    EXPECT_FALSE(cut(sliced));
}

TEST(WalkthroughEdit, TakesWithoutPointerAreCutIntoEqualParts)
{
    const auto twenty = cut(take(20));
    ASSERT_TRUE(twenty);
    expectDurations(twenty->script, {4, 4, 4, 4, 4});
    EXPECT_EQ(twenty->script.startTimes(), (std::vector<double>{0, 4, 8, 12, 16}));
    // Eight scenes are the most, so a longer take gets longer scenes: 60 s becomes eight of 7.5 s.
    expectDurations(cut(take(60))->script, std::vector<double>(8, 7.5));
    expectDurations(cut(take(6))->script, {6});

    const WalkthroughEdit& edit = *twenty;
    EXPECT_EQ(edit.script.url, QUrl(QStringLiteral("vudova://capture")));
    EXPECT_EQ(edit.script.backdropPreset, BackdropPreset::cobalt);
    EXPECT_EQ(edit.script.capture, window);
    EXPECT_EQ(edit.recording, take(20));
    EXPECT_EQ(edit.sourceDuration, 20);
    EXPECT_TRUE(edit.regions.empty());
    ASSERT_EQ(edit.cues.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(edit.cues[i].id, edit.script.steps[i].id);
        EXPECT_DOUBLE_EQ(edit.cues[i].sourceTime, 4.0 * double(i) + 0.45 * 4);
        EXPECT_FALSE(edit.cues[i].point);
        EXPECT_TRUE(edit.cues[i].readFromImage);
        EXPECT_FALSE(edit.script.steps[i].caption);
        EXPECT_FALSE(edit.script.steps[i].narration);
    }
    EXPECT_FALSE(cut(take(20), false, {}, web)->cues[0].readFromImage);
}

TEST(WalkthroughEdit, EarlyClickAnchorsTheOpeningScene)
{
    // The click at 0.8 s would start a scene at 0.15 s, which is too early for a cut, so it
    // becomes the anchor of the opening scene instead.
    const auto edit
        = cut(take(5, {sample(0.2, {100, 100}), click(0.8, {300, 200})}), false, {{0.8, QStringLiteral("Open")}});
    ASSERT_TRUE(edit);
    expectDurations(edit->script, {5});
    const WalkthroughCue& cue = edit->cues[0];
    EXPECT_DOUBLE_EQ(cue.sourceTime, 0.8 - 0.13);
    ASSERT_TRUE(cue.point);
    EXPECT_EQ(*cue.point, QPointF(300, 200));
    EXPECT_EQ(cue.label, QStringLiteral("Open"));
    EXPECT_TRUE(cue.spoken.isEmpty());
}

TEST(WalkthroughEdit, ClicksTooCloseTogetherCountOnce)
{
    const auto edit = cut(take(10, {click(3), click(4)}));
    ASSERT_TRUE(edit);
    // Only the click at 3 s counts: 3 - 0.65 = 2.35 ends the first scene, and the click at 4 s
    // gives neither a scene nor a region.
    expectDurations(edit->script, {2.35, 7.65});
    ASSERT_EQ(edit->regions.size(), 1u);
    EXPECT_NEAR(edit->regions[0].start, 2.36, 1e-9);
    EXPECT_NEAR(edit->regions[0].end, 5.05, 1e-9);
}

TEST(WalkthroughEdit, LateClickOpensNoSceneButGetsARegion)
{
    const auto edit = cut(take(10, {click(4, {144, 90}), click(9.9, {1440, 900})}));
    ASSERT_TRUE(edit);
    // A cut for the click at 9.9 s would leave a scene of 0.75 s. It opens none, but its region is
    // kept and stops at 10 s, the end of the take, instead of 11.95 s.
    expectDurations(edit->script, {3.35, 6.65});
    ASSERT_EQ(edit->regions.size(), 2u);
    const ZoomRegion& last = edit->regions[1];
    EXPECT_EQ(last.stepID, edit->script.steps[1].id);
    EXPECT_NEAR(last.start, 9.26, 1e-9);
    EXPECT_NEAR(last.end, 10, 1e-9);
    EXPECT_EQ(last.focus, QPointF(1, 1));
    EXPECT_EQ(edit->regions[0].focus, QPointF(0.1, 0.1));
    EXPECT_NEAR(edit->regions[0].start, 3.36, 1e-9);
    EXPECT_NEAR(edit->regions[0].end, 6.05, 1e-9);
    EXPECT_FALSE(edit->regions[0].scale);
    EXPECT_FALSE(edit->regions[0].manualFocus);
}

TEST(WalkthroughEdit, ManyClicksAreSpreadOverEightScenes)
{
    std::vector<InteractionEvent> events;
    for (int k = 0; k < 12; ++k)
        events.push_back(click(0.3 + 1.5 * k, {100.0 + k, 100}));
    const auto edit = cut(take(20, events));
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->cues.size(), 8u);
    // Scene i takes click round(i * 11 / 7), which keeps the first and the last click: 1 * 11 / 7
    // = 1.57 gives 2. The x coordinate is 100 plus the click's number and so shows which click was
    // chosen.
    const int expected[] = {0, 2, 3, 5, 6, 8, 9, 11};
    for (size_t i = 0; i < 8; ++i) {
        ASSERT_TRUE(edit->cues[i].point);
        EXPECT_EQ(edit->cues[i].point->x(), 100.0 + expected[i]) << "scene " << i;
    }
    EXPECT_EQ(edit->regions.size(), 12u);

    // Ten clicks from 2.0 s: the opening scene has none, so seven are used.
    events.clear();
    for (int k = 0; k < 10; ++k)
        events.push_back(click(2.0 + 1.5 * k, {100.0 + k, 100}));
    const auto late = cut(take(20, events));
    ASSERT_TRUE(late);
    ASSERT_EQ(late->cues.size(), 8u);
    EXPECT_FALSE(late->cues[0].point);
    const int lateExpected[] = {0, 2, 3, 5, 6, 8, 9};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(late->cues[i + 1].point->x(), 100.0 + lateExpected[i]) << "scene " << i + 1;
}

TEST(WalkthroughEdit, QuietScenesAreShortenedWithoutAMicrophone)
{
    struct Case {
        double length;
        double click;
        double shortened;
    };
    // The click lies 0.65 s past the middle, so both scenes have half the length. Scenes of 10 s
    // shrink to 5.5 s and those of 8 s to 5 s, while 6 s stays as it is.
    for (const Case& c : {Case{20, 10.65, 5.5}, Case{16, 8.65, 5}, Case{12, 6.65, 6}}) {
        const Recording recording = take(c.length, {click(c.click)});
        const auto edit = cut(recording, true);
        ASSERT_TRUE(edit);
        expectDurations(edit->script, {c.shortened, c.shortened});
        EXPECT_EQ(edit->sourceDuration, c.length);
        if (c.shortened == c.length / 2) {
            EXPECT_EQ(edit->recording, recording);
            continue;
        }
        // The take is recut: each scene plays its whole source stretch in the
        // shorter time.
        ASSERT_EQ(edit->recording.slices.size(), 2u);
        EXPECT_NEAR(edit->recording.slices[1].start, c.length / 2, 1e-9);
        EXPECT_NEAR(edit->recording.slices[1].length, c.length / 2, 1e-9);
        EXPECT_NEAR(edit->recording.slices[1].duration, c.shortened, 1e-9);
        EXPECT_NEAR(edit->recording.duration, 2 * c.shortened, 1e-9);
        ASSERT_EQ(edit->regions.size(), 1u);
        const double scale = c.shortened / (c.length / 2);
        // Region times are mapped into the shortened scene: for 20 s the scale is 0.55, so the
        // start is 5.5 + 0.55 * 0.01 = 5.5055 and the end 5.5 + 0.55 * 2.7 = 6.985.
        EXPECT_NEAR(edit->regions[0].start, c.shortened + scale * (c.click - 0.64 - c.length / 2), 1e-9);
        EXPECT_NEAR(edit->regions[0].end, c.shortened + scale * (c.click + 2.05 - c.length / 2), 1e-9);
        // The cues keep the take's own times.
        EXPECT_NEAR(edit->cues[1].sourceTime, c.click - 0.13, 1e-9);
    }

    Recording withMicrophone = take(20, {click(10.65)});
    MicrophoneTake microphone;
    microphone.url = QUrl::fromLocalFile(QStringLiteral("/nonexistent/mic.m4a"));
    microphone.duration = 20;
    withMicrophone.microphone = microphone;
    // A microphone take turns shortening off even though it was asked for.
    expectDurations(cut(withMicrophone, true)->script, {10, 10});
    expectDurations(cut(take(20, {click(10.65)}), false)->script, {10, 10});

    // A pointer that travels far keeps its scene long.
    std::vector<InteractionEvent> busy{click(10.65)};
    // Each sample lies 1400 points from the one before, so the second scene counts as busy and
    // keeps its 10 s while the first still shrinks.
    for (int i = 0; i < 10; ++i)
        busy.push_back(sample(11 + i * 0.5, {i % 2 ? 1400.0 : 0.0, 450}));
    expectDurations(cut(take(20, busy), true)->script, {5.5, 10});
}

TEST(WalkthroughEdit, TwoEarlyClicksShareTheOpeningScene)
{
    const auto edit = cut(take(7, {click(0.2), click(1.4)}));
    ASSERT_TRUE(edit);
    expectDurations(edit->script, {7});
    ASSERT_EQ(edit->regions.size(), 2u);
    EXPECT_NEAR(edit->regions[0].start, 0, 1e-9);
    // The region would run to 0.2 + 2.05 = 2.25, but it stops where the next one starts, at 1.4 -
    // 0.64 = 0.76, so the two do not overlap.
    EXPECT_NEAR(edit->regions[0].end, 0.76, 1e-9);
    EXPECT_NEAR(edit->regions[1].start, 0.76, 1e-9);
    EXPECT_NEAR(edit->regions[1].end, 3.45, 1e-9);
}

TEST(WalkthroughEdit, LabelsAreFoundOnlyUnderTheExactTime)
{
    // Labels are keyed by the event's own time and compared exactly, so 12.41 finds nothing near
    // 12.40. The key 0 belongs to an opening scene without a click.
    const std::map<double, QString> labels{{12.40, QStringLiteral("Export")}, {0, QStringLiteral("Heading")}};
    const auto exact = cut(take(20, {click(12.40)}), false, labels, web);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->cues[0].label, QStringLiteral("Heading"));
    EXPECT_EQ(exact->cues[1].label, QStringLiteral("Export"));
    EXPECT_EQ(cut(take(20, {click(12.41)}), false, labels, web)->cues[1].label, QString());
}

TEST(WalkthroughEdit, PointerTurnsCutTakesWithoutClicks)
{
    const auto edit = cut(take(10,
        {sample(0, {0, 0}), sample(1, {1000, 800}), sample(3, {1000, 800}), sample(5, {100, 100}),
            sample(6, {1100, 800})}));
    ASSERT_TRUE(edit);
    // The move at 1 s comes too soon; at 3 s the pointer is far from where it
    // began.
    expectDurations(edit->script, {2.35, 7.65});
    ASSERT_EQ(edit->regions.size(), 1u);
    EXPECT_NEAR(edit->regions[0].start, 2.36, 1e-9);
    // A region opened by a pointer turn ends 1.4 s after it, sooner than the 2.05 s after a click.
    EXPECT_NEAR(edit->regions[0].end, 4.4, 1e-9);
    ASSERT_TRUE(edit->cues[1].point);
    EXPECT_EQ(*edit->cues[1].point, QPointF(1000, 800));
}
