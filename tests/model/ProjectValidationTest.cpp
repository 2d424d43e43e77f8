/*
 * Checks the rules a timeline has to meet, without writing a file. A table names for each rule a
 * valid starting timeline, one change to it and the expected refusal, or none if the change is
 * still allowed. The loop at the end builds the starting timeline anew for each row, applies the
 * change and compares the outcome. The unchanged starting timelines are rows themselves, which
 * shows that a refusal in another row is due to its change.
 */
#include "model/ProjectTimeline.h"
#include "support/StepOf.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrava {
namespace {

using Issue = ProjectFile::Issue;
using Case = Issue::Case;
using Timeline = ProjectFile::Timeline;

// A web script of two steps, 2 s and 3 s, with a voice line and a zoom region.
Timeline web()
{
    Timeline timeline;
    timeline.script.url = QUrl(QStringLiteral("https://example.com"));
    timeline.script.steps
        = {test::stepOf(StepAction::Navigate{}, 2), test::stepOf(StepAction::Click{QStringLiteral("Buy")}, 3)};
    ZoomRegion region;
    region.stepID = timeline.script.steps[1].id;
    // The second step runs from 2 s to 5 s. The region starts before it and ends exactly with the
    // script, so the rows about its end start from the boundary.
    region.start = 2.5;
    region.end = 5;
    timeline.regions = {region};
    ProjectFile::Line line;
    // A line is tied to its step by taking the step's id as its own.
    line.id = timeline.script.steps[0].id;
    line.text = QStringLiteral("Hello");
    timeline.lines = {line};
    return timeline;
}

// A walkthrough take of two 2 s wait steps with a recording and a microphone record.
Timeline walkthrough()
{
    Timeline timeline;
    timeline.script.url = QUrl(QStringLiteral("vudova://capture"));
    timeline.script.capture = CaptureSource{CaptureSource::Kind::window, QStringLiteral("Notes"), std::nullopt};
    timeline.script.steps = {test::stepOf(StepAction::Wait{2}, 2), test::stepOf(StepAction::Wait{2}, 2)};
    ProjectFile::Take take;
    // Equals the sum of the two steps, and each slice below lasts as long as its step. Rows about
    // the recording move away from this match.
    take.duration = 4;
    take.viewport = QSizeF(1440, 810);
    take.events = {{0.5, {10, 10}, false, std::nullopt}, {1, {20, 20}, true, std::nullopt}};
    take.slices = {{0, 2, 2, std::nullopt}, {2, 2, 2, std::nullopt}};
    // The microphone record lasts 3 s with words starting at 0.1 s and 0.4 s, in order and within
    // the sound, so one changed start is enough to break either rule.
    ProjectFile::Mic mic{3, 0, {{QStringLiteral("one"), 0.1, 0.3}, {QStringLiteral("two"), 0.4, 0.6}}, std::nullopt};
    take.microphone = mic;
    timeline.recording = take;
    timeline.settings.useMicrophone = true;
    return timeline;
}

// Gives the case of the refusal, or nothing if the timeline is valid. Errors of other types are
// not caught and end the test, so they can't pass for a refusal.
std::optional<Case> failure(const Timeline& timeline)
{
    try {
        timeline.validate();
    } catch (const Issue& issue) {
        return issue.kind();
    }
    return std::nullopt;
}

using Change = std::function<void(Timeline&)>;

// One row of the table. The base is a function and not a finished timeline, so that each row can
// change its own copy, and an empty expectation means that the change must be accepted.
struct Rule {
    const char* name;
    Timeline (*base)();
    Change change;
    std::optional<Case> expected;
};

// Without steps the script lasts 0 s, so the tolerance for the playhead shows directly: 0.1 is
// accepted and 0.11 is not. A script without steps is valid in itself.
Timeline emptyScript()
{
    Timeline timeline;
    timeline.script.url = QUrl(QStringLiteral("https://example.com"));
    return timeline;
}

// `count` wait steps of 1 s, each with its own id.
void waits(Timeline& t, int count)
{
    // Makes the count exact whatever the base held. A base with regions or lines would be left
    // with ids of removed steps, so this is used with the empty script.
    t.script.steps.clear();
    for (int i = 0; i < count; ++i)
        t.script.steps.push_back(test::stepOf(StepAction::Wait{}, 1));
}

// Returns a reference into the script, so the script needs at least one step and the reference
// ends when the list of steps changes.
const QUuid& first(Timeline& t)
{
    return t.script.steps[0].id;
}

} // namespace

TEST(ProjectValidation, EveryRuleRefusesWithItsIssue)
{
    // An empty optional, named so that the accepted rows read plainly.
    const std::optional<Case> passes;
    // Limits are mostly tested from both sides, so a moved limit fails one of two rows. Some allow
    // for rounding: the playhead may be 0.1 s past the end, so 5.1 passes for the 5 s script. A
    // region may end at 5.005 but not at 5.02, and the 4 s recording may claim 4.015 but not
    // 4.025. Starts and times in a sequence may repeat but not go back.
    const Rule rules[] = {
        {"valid web project", web, [](Timeline&) {}, passes},
        {"valid walkthrough", walkthrough, [](Timeline&) {}, passes},
        {"empty script at 0.1", emptyScript, [](Timeline& t) { t.position = 0.1; }, passes},
        {"empty script at 0.11", emptyScript, [](Timeline& t) { t.position = 0.11; }, Case::invalidData},
        // capture source
        {"capture placeholder without capture", web,
            [](Timeline& t) { t.script.url = QUrl(QStringLiteral("vudova://capture")); }, Case::invalidData},
        {"capture with a click step", walkthrough,
            [](Timeline& t) { t.script.steps[1].action = StepAction::Click{QStringLiteral("x")}; }, Case::invalidData},
        {"capture name with a trailing space", walkthrough, [](Timeline& t) { t.script.capture->name += ' '; },
            Case::invalidData},
        {"capture name with a colon", walkthrough,
            [](Timeline& t) { t.script.capture->name = QStringLiteral("Notes: today"); }, Case::invalidData},
        {"capture name collapsed", walkthrough,
            [](Timeline& t) { t.script.capture->name = QStringLiteral("Notes today"); }, passes},
        {"capture without recording", walkthrough,
            [](Timeline& t) {
                t.recording.reset();
                // Without this the row would trip over the microphone rule, which reports missing
                // media, and would not show that a capture needs its recording.
                t.settings.useMicrophone = false;
            },
            Case::invalidData},
        {"capture at a web address", walkthrough,
            [](Timeline& t) { t.script.url = QUrl(QStringLiteral("https://example.com")); }, Case::invalidData},
        // camera style
        {"invalid camera style", web,
            [](Timeline& t) {
                t.settings.film = FilmStyle{};
                // The rest of the style keeps its default values, so the intensity is what gets
                // refused.
                t.settings.film->intensity = 2;
            },
            Case::invalidData},
        // steps
        {"1000 steps", emptyScript, [](Timeline& t) { waits(t, 1000); }, passes},
        {"1001 steps", emptyScript, [](Timeline& t) { waits(t, 1001); }, Case::invalidData},
        {"duplicate step ids", web, [](Timeline& t) { t.script.steps[1].id = first(t); }, Case::invalidData},
        {"step of 0.49 s", web,
            [](Timeline& t) {
                // With this step the script lasts 3.49 s and the region would end after it, at 5
                // s. Removing the region leaves the step's duration as the only fault.
                t.regions.clear();
                t.script.steps[0].duration = 0.49;
            },
            Case::invalidData},
        {"step of 0.5 s", web,
            [](Timeline& t) {
                // Needed for the row to pass at all: the script now lasts 3.5 s, and the region's
                // end at 5 s would be refused.
                t.regions.clear();
                t.script.steps[0].duration = 0.5;
            },
            passes},
        {"step of 3600 s", web,
            [](Timeline& t) {
                t.regions.clear();
                // The upper limit itself is allowed, and half a second more in the next row is
                // not.
                t.script.steps[0].duration = 3600;
            },
            passes},
        {"step of 3600.5 s", web,
            [](Timeline& t) {
                t.regions.clear();
                t.script.steps[0].duration = 3600.5;
            },
            Case::invalidData},
        {"step with 5 effects", web, [](Timeline& t) { t.script.steps[0].effects.resize(5); }, Case::invalidData},
        {"effects sharing an id", web,
            [](Timeline& t) {
                t.script.steps[0].effects.resize(2);
                // Ids have to be unique among the effects of a step, just as they are among steps
                // and regions.
                t.script.steps[0].effects[1].id = t.script.steps[0].effects[0].id;
            },
            Case::invalidData},
        // playhead
        {"position at the end plus 0.1", web, [](Timeline& t) { t.position = 5.1; }, passes},
        {"negative position", web, [](Timeline& t) { t.position = -0.01; }, Case::invalidData},
        {"position not a number", web, [](Timeline& t) { t.position = std::nan(""); }, Case::invalidData},
        // web address
        {"sample page", web, [](Timeline& t) { t.script.url = QUrl(QStringLiteral("vudova://sample")); }, passes},
        {"local page", web, [](Timeline& t) { t.script.url = QUrl(QStringLiteral("http://localhost:3000/app")); },
            passes},
        {"other scheme", web, [](Timeline& t) { t.script.url = QUrl(QStringLiteral("file:///etc/passwd")); },
            Case::invalidData},
        {"script address", web, [](Timeline& t) { t.script.url = QUrl(QStringLiteral("javascript:1")); },
            Case::invalidData},
        {"private scheme without a host", web, [](Timeline& t) { t.script.url = QUrl(QStringLiteral("vudova:443")); },
            Case::invalidData},
        {"other private page", web, [](Timeline& t) { t.script.url = QUrl(QStringLiteral("vudova://sample/x")); },
            Case::invalidData},
        {"web scheme without a host", web, [](Timeline& t) { t.script.url = QUrl(QStringLiteral("http:80")); },
            Case::invalidData},
        {"address with a password", web,
            [](Timeline& t) { t.script.url = QUrl(QStringLiteral("https://user:pw@example.com")); }, Case::invalidData},
        // voice lines
        {"line of a removed step", web, [](Timeline& t) { t.lines[0].id = QUuid::createUuid(); }, Case::invalidData},
        {"two lines of one step", web, [](Timeline& t) { t.lines.push_back(t.lines[0]); }, Case::invalidData},
        {"line offset too far", web, [](Timeline& t) { t.lines[0].offset = -3605.5; }, Case::invalidData},
        {"pace too short", web,
            [](Timeline& t) {
                // The first value is below 0.5, which the next row accepts, while the second is
                // ordinary. One value out of range is enough.
                t.lines[0].pace = VoiceClip::Pace{0.4, 2};
            },
            Case::invalidData},
        {"pace within range", web,
            [](Timeline& t) {
                // Takes the row above up to 0.5 and sets the other value to 3600, so both have to
                // be accepted together.
                t.lines[0].pace = VoiceClip::Pace{0.5, 3600};
            },
            passes},
        // zoom regions
        {"region ending 0.005 s after the end", web, [](Timeline& t) { t.regions[0].end = 5.005; }, passes},
        {"region ending 0.02 s after the end", web, [](Timeline& t) { t.regions[0].end = 5.02; }, Case::invalidData},
        {"region of a removed step", web, [](Timeline& t) { t.regions[0].stepID = QUuid::createUuid(); },
            Case::invalidData},
        {"empty region", web, [](Timeline& t) { t.regions[0].end = t.regions[0].start; }, Case::invalidData},
        {"region scale 4.5", web, [](Timeline& t) { t.regions[0].scale = 4.5; }, Case::invalidData},
        {"region focus outside", web,
            [](Timeline& t) {
                // One coordinate beyond 1 is enough for a refusal, although the other lies in the
                // middle.
                t.regions[0].focus = {1.1, 0.5};
            },
            Case::invalidData},
        {"two regions sharing an id", web, [](Timeline& t) { t.regions.push_back(t.regions[0]); }, Case::invalidData},
        // export and look settings
        {"short side 900", web, [](Timeline& t) { t.output.shortSide = 900; }, Case::invalidData},
        {"frame rate 24", web, [](Timeline& t) { t.output.fps = 24; }, Case::invalidData},
        {"frame rate 30 at 2160", web,
            [](Timeline& t) {
                // Sets both values at once, so the row fails if either of them or their
                // combination is no longer accepted.
                t.output.fps = 30;
                t.output.shortSide = 2160;
            },
            passes},
        {"padding 201", web, [](Timeline& t) { t.settings.canvasPadding = 201; }, Case::invalidData},
        {"corner radius 65", web, [](Timeline& t) { t.settings.cornerRadius = 65; }, Case::invalidData},
        {"cursor size 0.2", web, [](Timeline& t) { t.settings.cursorSize = 0.2; }, Case::invalidData},
        {"spring speed 5", web, [](Timeline& t) { t.settings.springSpeed = 5; }, Case::invalidData},
        // music
        {"music with an unknown extension", web,
            [](Timeline& t) {
                // The extension holds a path separator and dots instead of a plain suffix, so it
                // must not be taken over into a file name.
                t.music = MusicTrack::Info{
                    QStringLiteral("Theme"), std::nullopt, QStringLiteral("../x"), 10, 0.26, true, true};
            },
            Case::invalidData},
        // microphone
        {"microphone switch without a microphone", web, [](Timeline& t) { t.settings.useMicrophone = true; },
            Case::missingMedia},
        {"microphone without capture source", walkthrough,
            [](Timeline& t) {
                t.script.capture.reset();
                // Without a capture source the capture address would be refused first, as invalid
                // data. The sample address gets past that rule, so the row reaches the one about
                // the microphone, which reports a timing issue.
                t.script.url = QUrl(QStringLiteral("vudova://sample"));
            },
            Case::invalidTiming},
        {"correction of 700 characters", walkthrough,
            [](Timeline& t) {
                // Exactly 700 characters are still allowed. The correction belongs to an existing
                // step, so its length is all that is tested here and in the next row.
                t.recording->microphone->corrections = {{first(t), QString(700, QLatin1Char('a'))}};
            },
            passes},
        {"correction of 701 characters", walkthrough,
            [](Timeline& t) {
                t.recording->microphone->corrections = {{first(t), QString(701, QLatin1Char('a'))}};
            },
            Case::invalidTiming},
        {"correction of a removed step", walkthrough,
            [](Timeline& t) {
                // The text is short and valid, so the refusal comes from the id, which belongs to
                // no step.
                t.recording->microphone->corrections = {{QUuid::createUuid(), QStringLiteral("x")}};
            },
            Case::invalidTiming},
        {"words with equal starts", walkthrough, [](Timeline& t) { t.recording->microphone->words[1].start = 0.1; },
            passes},
        {"word start going back", walkthrough, [](Timeline& t) { t.recording->microphone->words[1].start = 0.05; },
            Case::invalidTiming},
        {"word beyond the audio", walkthrough, [](Timeline& t) { t.recording->microphone->words[1].start = 3; },
            Case::invalidTiming},
        {"empty word", walkthrough, [](Timeline& t) { t.recording->microphone->words[0].text.clear(); },
            Case::invalidTiming},
        {"microphone offset 3601", walkthrough, [](Timeline& t) { t.recording->microphone->offset = 3601; },
            Case::invalidTiming},
        // recording
        {"recording 0.015 s off", walkthrough, [](Timeline& t) { t.recording->duration = 4.015; }, passes},
        {"recording 0.025 s off", walkthrough, [](Timeline& t) { t.recording->duration = 4.025; }, Case::invalidTiming},
        {"one slice too few", walkthrough, [](Timeline& t) { t.recording->slices.pop_back(); }, Case::invalidTiming},
        {"no slices", walkthrough, [](Timeline& t) { t.recording->slices.clear(); }, passes},
        {"slice longer than its step", walkthrough, [](Timeline& t) { t.recording->slices[0].duration = 2.02; },
            Case::invalidTiming},
        {"invalid slice", walkthrough, [](Timeline& t) { t.recording->slices[0].start = -1; }, Case::invalidTiming},
        {"viewport too wide", walkthrough, [](Timeline& t) { t.recording->viewport.setWidth(16385); },
            Case::invalidTiming},
        {"events with equal times", walkthrough, [](Timeline& t) { t.recording->events[1].timestamp = 0.5; }, passes},
        {"event time going back", walkthrough, [](Timeline& t) { t.recording->events[1].timestamp = 0.4; },
            Case::invalidTiming},
        {"event far away", walkthrough,
            [](Timeline& t) {
                // The point is a proper number, just far outside the 1440 by 810 viewport, so a
                // check for finite values alone would let it pass.
                t.recording->events[0].cursorPoint = {1e6, 0};
            },
            Case::invalidTiming},
    };
    for (const Rule& rule : rules) {
        // The changes modify the timeline in place, so a new one per row keeps the rows
        // independent of their order.
        Timeline timeline = rule.base();
        rule.change(timeline);
        // The comparison covers both kinds of row, since a valid timeline gives an empty result
        // and equals an empty expectation. The name is the only way to tell which row failed.
        EXPECT_EQ(failure(timeline), rule.expected) << rule.name;
    }
}

} // namespace kestrava
