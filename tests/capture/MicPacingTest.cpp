/*
 * Checks the pacing of recordings that have a microphone take: first the steps on bare ranges,
 * then the whole edit that shortens scenes. The helpers build a project whose scenes are plain
 * waits and a WAV take with tones at known seconds, so expected ranges can be worked out by hand.
 * In those sums a sound or word keeps 0.16 s before and 0.19 s after it, and gaps up to 0.38 s are
 * bridged.
 */
#include "capture/MicPacing.h"

#include "base/Cancelled.h"
#include "platform/media/AudioFileWriter.h"
#include "support/TempDir.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kestrava;

namespace {

using Range = MicPacing::Range;

constexpr int rate = 16000;

// A mono microphone file of `seconds`, silent except for 440 Hz tones over `tones`.
QString microphoneFile(const test::TempDir& dir, double seconds, const std::vector<Range>& tones = {})
{
    PcmBuffer sound;
    sound.sampleRate = rate;
    sound.channels = 1;
    sound.samples.assign(size_t(std::llround(seconds * rate)), 0.0f);
    for (const Range& tone : tones) {
        // Tone times count from the start of the file, without the take's offset, and must lie
        // inside `seconds` because samples are written by index.
        for (auto i = std::llround(tone.lower * rate); i < std::llround(tone.upper * rate); ++i)
            sound.samples[size_t(i)] = float(0.3 * std::sin(2 * std::numbers::pi * 440 * double(i) / rate));
    }
    const QString path = dir.file(QStringLiteral("microphone-%1.wav").arg(QUuid::createUuid().toString(QUuid::Id128)));
    writeAudioFile(path, AudioFileKind::floatWav, sound);
    return path;
}

// `duration` and `offset` are stated on the take, not read from the file, so a test can choose
// them freely. Word times count from the take's start, before `offset` is added.
MicrophoneTake microphone(const QString& path, double duration, double offset = 0, std::vector<VoiceWord> words = {})
{
    MicrophoneTake take;
    take.url = QUrl::fromLocalFile(path);
    take.offset = offset;
    take.duration = duration;
    take.words = std::move(words);
    return take;
}

DemoStep waitStep(double seconds)
{
    DemoStep step;
    step.action = StepAction::Wait{seconds};
    step.duration = seconds;
    return step;
}

ProjectFile project(std::vector<double> lengths, std::optional<MicrophoneTake> take)
{
    ProjectFile project;
    project.script.url = QUrl(QStringLiteral("vudova://capture"));
    double total = 0;
    for (const double length : lengths) {
        project.script.steps.push_back(waitStep(length));
        total += length;
    }
    Recording recording;
    recording.rawURL = QUrl::fromLocalFile(QStringLiteral("/nonexistent/raw.mp4"));
    recording.duration = total;
    recording.viewport = QSizeF(1440, 900);
    recording.microphone = std::move(take);
    project.recording = recording;
    return project;
}

// The fatal ASSERT leaves only this helper and the caller runs on; it keeps the indexing below
// within `actual`.
void expectRanges(const std::vector<Range>& actual, const std::vector<Range>& expected, double tolerance = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].lower, expected[i].lower, tolerance) << "range " << i;
        EXPECT_NEAR(actual[i].upper, expected[i].upper, tolerance) << "range " << i;
    }
}

InteractionEvent sample(double time, QPointF point, bool clicked = false)
{
    return InteractionEvent{time, point, clicked, std::nullopt};
}

} // namespace

TEST(MicPacing, JoinsRangesCloserThanTheBridge)
{
    // Input order does not matter. A gap of 0.38 s equals the bridge and still joins; 0.39 s in
    // the next check does not.
    expectRanges(MicPacing::joined({{2.38, 3.0}, {1.0, 2.0}}, 0.38), {{1.0, 3.0}});
    expectRanges(MicPacing::joined({{1.0, 2.0}, {2.39, 3.0}}, 0.38), {{1.0, 2.0}, {2.39, 3.0}});
    expectRanges(MicPacing::joined({{1.0, 5.0}, {2.0, 3.0}, {0.5, 0.6}}, 0), {{0.5, 0.6}, {1.0, 5.0}});
    EXPECT_TRUE(MicPacing::joined({}, 0.38).empty());
}

// The range [3.84, 4.39] holds just 0.55 s; the window added is 0.72 s long and begins 0.14 s
// earlier, giving [3.70, 4.42].
TEST(MicPacing, KeptIntervalsOfAScene)
{
    // Short scenes and scenes with nothing to keep stay whole.
    expectRanges(MicPacing::intervals({{0.1, 0.2}}, 0.7), {{0, 0.7}});
    expectRanges(MicPacing::intervals({}, 10), {{0, 10}});
    // Less than 0.72 s kept: a window around the first range is added.
    expectRanges(MicPacing::intervals({{3.84, 4.39}}, 10), {{3.70, 4.42}});
    // Edges snap to the scene's ends.
    expectRanges(MicPacing::intervals({{0.09, 2.0}, {9.7, 9.9}}, 10), {{0, 2.0}, {9.7, 10}});
    // Two words 0.7 s apart stay together; a pause of 1.0 s shrinks to 0.35 s.
    expectRanges(MicPacing::intervals({{2.0 - 0.16, 2.3 + 0.19}, {3.0 - 0.16, 3.3 + 0.19}}, 10), {{1.84, 3.49}});
    // With their margins the words end at 2.49 s and start at 3.14 s. This 0.65 s gap is over the
    // bridge and is cut, leaving 0.19 + 0.16 s of pause.
    const auto apart = MicPacing::intervals({{2.0 - 0.16, 2.3 + 0.19}, {3.3 - 0.16, 3.6 + 0.19}}, 10);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_NEAR(apart[1].lower - apart[0].upper, 0.65, 1e-9);
}

TEST(MicPacing, AudibleSpansFromSoundAndWords)
{
    const test::TempDir dir;
    const QString path = microphoneFile(dir, 6, {{1.0, 2.0}});
    // With the offset the tone starts at 1.5 s, and 0.16 s of lead makes 1.34 s. Edges found in
    // sound are allowed 11 ms of error.
    expectRanges(MicPacing::audible(microphone(path, 6, 0.5)), {{1.34, 2.69}}, 0.011);
    expectRanges(MicPacing::audible(microphone(path, 6, 0.5, {VoiceWord{QStringLiteral("hi"), 4.0, 4.2}})),
        {{1.34, 2.69}, {4.34, 4.89}}, 0.011);

    const QString silent = microphoneFile(dir, 3);
    EXPECT_TRUE(MicPacing::audible(microphone(silent, 3)).empty());
    expectRanges(
        MicPacing::audible(microphone(silent, 3, 0, {VoiceWord{QStringLiteral("so"), 1.0, 1.5}})), {{0.84, 1.69}});
}

TEST(MicPacing, CutsPausesAndRetimesEverything)
{
    const test::TempDir dir;
    const QString path = microphoneFile(dir, 14, {{1.0, 2.0}, {6.0, 7.0}});
    ProjectFile p = project({10, 4}, microphone(path, 14));
    DemoStep& first = p.script.steps[0];
    StepEffect whole;
    // Effect times are fractions of the scene: 0.3–0.5 of 10 s is 3–5 s, inside the removed
    // 2.19–5.84 s.
    StepEffect cutAway;
    cutAway.start = 0.3;
    cutAway.end = 0.5;
    StepEffect early;
    early.start = 0.1;
    early.end = 0.2;
    first.effects = {whole, cutAway, early};
    const QUuid a = first.id;
    const QUuid b = p.script.steps[1].id;
    p.regions = {ZoomRegion{QUuid::createUuid(), a, 1.5, 6.5, 2.0, {0.3, 0.4}, true},
        ZoomRegion{QUuid::createUuid(), a, 3.0, 5.0, std::nullopt, {0.5, 0.5}, std::nullopt}};
    // The original length is 1 ms off the scene's 10 s, and the clip must still take over the new
    // length.
    VoiceClip paced;
    paced.stepID = a;
    paced.pace = VoiceClip::Pace{10.001, 6};
    VoiceClip other;
    other.stepID = b;
    other.pace = VoiceClip::Pace{3, 4};
    p.voice = {{a, paced}, {b, other}};
    p.recording->events = {sample(0.5, {1, 1}), sample(1.5, {2, 2}), sample(4.0, {3, 3}), sample(6.5, {4, 4}),
        sample(8.0, {5, 5}), sample(12.0, {6, 6})};

    const auto edit = MicPacing::shortened(p);
    ASSERT_TRUE(edit);
    // Sound at 1–2 s and 6–7 s keeps [0.84, 2.19] and [5.84, 7.19]; the silent scene stays whole.
    const double kept = 2 * 1.35;
    ASSERT_EQ(edit->script.steps.size(), 2u);
    EXPECT_NEAR(edit->script.steps[0].duration, kept, 0.011);
    EXPECT_NEAR(edit->script.steps[0].action.as<StepAction::Wait>()->seconds, edit->script.steps[0].duration, 1e-12);
    EXPECT_EQ(edit->script.steps[1].duration, 4);
    // Later checks build on the measured length, so its own 11 ms of slack does not add to theirs.
    const double n = edit->script.steps[0].duration;

    ASSERT_EQ(edit->take.slices.size(), 2u);
    const SourceRange& slice = edit->take.slices[0];
    ASSERT_TRUE(slice.spans);
    ASSERT_EQ(slice.spans->size(), 2u);
    EXPECT_NEAR((*slice.spans)[0].start, 0.84, 0.011);
    EXPECT_NEAR((*slice.spans)[1].start, 5.84, 0.011);
    EXPECT_NEAR(slice.duration, n, 1e-9);
    EXPECT_EQ(edit->take.slices[1], (SourceRange{10, 4, 4, std::nullopt}));
    EXPECT_NEAR(edit->take.duration, n + 4, 1e-9);
    EXPECT_EQ(edit->take.microphone, p.recording->microphone);

    // The effect wholly inside removed time is gone; the others keep their share of the kept time.
    const auto& effects = edit->script.steps[0].effects;
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].id, whole.id);
    EXPECT_NEAR(effects[0].start, 0, 1e-9);
    EXPECT_NEAR(effects[0].end, 1, 1e-9);
    EXPECT_EQ(effects[1].id, early.id);
    // The effect covered 1–2 s; with 0.84 s gone before it, that is 0.16–1.16 s of the shortened
    // scene.
    EXPECT_NEAR(effects[1].start, 0.16 / n, 0.005);
    EXPECT_NEAR(effects[1].end, 1.16 / n, 0.005);

    // The region at 3–5 s lies wholly in the cut and goes. The other one's end at 6.5 s becomes
    // 1.35 + (6.5 - 5.84) s.
    ASSERT_EQ(edit->regions.size(), 1u);
    EXPECT_EQ(edit->regions[0].id, p.regions[0].id);
    EXPECT_NEAR(edit->regions[0].start, 0.66, 0.011);
    EXPECT_NEAR(edit->regions[0].end, 1.35 + 0.66, 0.011);
    EXPECT_EQ(edit->regions[0].scale, 2.0);
    EXPECT_EQ(edit->regions[0].manualFocus, true);

    EXPECT_NEAR(edit->voice.at(a).pace->original, n, 1e-12);
    EXPECT_EQ(edit->voice.at(b), other);

    // Samples in removed time go; the pointer waits where it was at each cut.
    const auto& events = edit->take.events;
    ASSERT_EQ(events.size(), 6u);
    const QPointF points[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    // A sample in a cut moves to the next kept moment: 0.5 s to 0, 4.0 s to 1.35 where the spans
    // join, and 8.0 s to the start of the second scene. The one at 12.0 s stays 2 s into that
    // scene.
    const double times[] = {0, 0.66, 1.35, 1.35 + 0.66, kept, kept + 2};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(events[i].cursorPoint, points[i]) << i;
        EXPECT_NEAR(events[i].timestamp, times[i], 0.011) << i;
        EXPECT_FALSE(events[i].clicked);
    }
}

TEST(MicPacing, ClicksKeepAWindowAroundThem)
{
    const test::TempDir dir;
    ProjectFile p = project({10}, microphone(microphoneFile(dir, 10), 10, 0, {{QStringLiteral("go"), 8, 8.2}}));
    p.recording->events = {sample(3.0, {10, 10}, true)};
    const auto edit = MicPacing::shortened(p);
    ASSERT_TRUE(edit);
    const SourceRange& slice = edit->take.slices[0];
    ASSERT_TRUE(slice.spans);
    // The click at 3.0 s keeps 0.3 s before it and 0.5 s after it, although the take is silent
    // there, and so lands 0.3 s into the output.
    EXPECT_NEAR((*slice.spans)[0].start, 2.7, 1e-9);
    EXPECT_NEAR((*slice.spans)[0].length, 0.8, 1e-9);
    ASSERT_EQ(edit->take.events.size(), 1u);
    EXPECT_NEAR(edit->take.events[0].timestamp, 0.3, 1e-9);
    EXPECT_TRUE(edit->take.events[0].clicked);
}

TEST(MicPacing, NothingToDo)
{
    const test::TempDir dir;
    const QString silent = microphoneFile(dir, 2);
    EXPECT_FALSE(MicPacing::shortened(project({10}, std::nullopt)));
    ProjectFile none = project({10}, std::nullopt);
    none.recording.reset();
    EXPECT_FALSE(MicPacing::shortened(none));
    EXPECT_FALSE(MicPacing::shortened(project({2}, microphone(silent, 2))));
    // A word at 0.36 s keeps [0, 0.55], widened to 0.72 s: 0.15 s would go, which is too little.
    const VoiceWord word{QStringLiteral("ok"), 0.36, 0.36};
    EXPECT_FALSE(MicPacing::shortened(project({0.87}, microphone(silent, 2, 0, {word}))));
    // The word's range starts at 0.20 s and snaps to 0. From 0.88 s the same window removes 0.16
    // s, which is enough for an edit.
    const auto edit = MicPacing::shortened(project({0.88}, microphone(silent, 2, 0, {word})));
    ASSERT_TRUE(edit);
    EXPECT_NEAR(edit->script.steps[0].duration, 0.72, 1e-9);
}

TEST(MicPacing, RunsOffTheCallingThreadAndStopsWhenCancelled)
{
    const test::TempDir dir;
    const ProjectFile p = project({10}, microphone(microphoneFile(dir, 10, {{1, 2}}), 10));
    const auto edit = QCoro::waitFor(MicPacing::shorten(p));
    ASSERT_TRUE(edit);
    EXPECT_LT(edit->script.steps[0].duration, 10);

    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(MicPacing::shortened(p, stop.get_token()), Cancelled);
    // Exceptions are caught inside a coroutine: QCoro's waitFor does not pass them on.
    const bool cancelled = QCoro::waitFor([&]() -> QCoro::Task<bool> {
        try {
            // The captures live in the lambda object, a temporary that lasts until the end of the
            // whole statement and so outlives the coroutine waitFor runs.
            co_await MicPacing::shorten(p, stop.get_token());
        } catch (const Cancelled&) {
            co_return true;
        }
        co_return false;
    }());
    EXPECT_TRUE(cancelled);

    // A take that cannot be read is an error; an empty result would look like nothing to cut.
    ProjectFile unreadable = p;
    unreadable.recording->microphone->url = QUrl::fromLocalFile(dir.file(QStringLiteral("missing.wav")));
    EXPECT_ANY_THROW(MicPacing::shortened(unreadable));
}
