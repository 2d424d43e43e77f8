/*
 * Checks the rules behind the script panels through static functions, without building a window or
 * a model. The tests are mainly tables: each row holds an input and the expected result, and the
 * loop prints the row's name or input when a check fails. Scene lines, pane state, menus and step
 * fields come first, then the reading and showing of scroll distances, and last the recording
 * stages and the fixed texts.
 */
#include "panels/script/CreationDetails.h"
#include "panels/script/PageReading.h"
#include "panels/script/PaneState.h"
#include "panels/script/RecordingPath.h"
#include "panels/script/SceneLine.h"
#include "panels/script/SceneMenu.h"
#include "panels/script/ScrollDistance.h"
#include "panels/script/StepEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kestrava;

TEST(SceneLineTest, NumbersAndDurationsAreTheSameInEveryLanguage)
{
    // Padding goes up to two digits and cuts nothing off: 9 becomes 09, while 123 stays as it is.
    const std::pair<int, const char*> numbers[] = {{1, "01"}, {9, "09"}, {10, "10"}, {123, "123"}};
    for (const auto& [number, text] : numbers)
        EXPECT_EQ(SceneLine::number(number), QLatin1String(text)) << number;
    // One decimal, rounded: 2.26 gives 2.3s and 2.24 gives 2.2s. An hour is still written in
    // seconds, and NaN falls back to 0.0s so that it never shows up as text.
    const std::pair<double, const char*> durations[]
        = {{2.5, "2.5s"}, {2.26, "2.3s"}, {2.24, "2.2s"}, {0.5, "0.5s"}, {3600, "3600.0s"}, {NAN, "0.0s"}};
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(SceneLine::duration(seconds), QLatin1String(text)) << seconds;
}

TEST(SceneLineTest, ADropNamesASceneOnlyByItsId)
{
    // The id is accepted with or without braces.
    const QUuid id = QUuid::createUuid();
    EXPECT_EQ(SceneLine::droppedScene(id.toString(QUuid::WithoutBraces)), id);
    EXPECT_EQ(SceneLine::droppedScene(id.toString()), id);
    // The all-zero id is well formed but null, so it is refused like plain text. A row number such
    // as "12" does not name a scene either.
    for (const char* text : {"", "scene 2", "00000000-0000-0000-0000-000000000000", "12"})
        EXPECT_EQ(SceneLine::droppedScene(QLatin1String(text)), std::nullopt) << text;
    // Dropped on the row numbered 3, a scene ends at index 2.
    EXPECT_EQ(SceneLine::dropIndex(3), 2);
}

TEST(PaneStateTest, TitleListAndFootFollowTheWork)
{
    using M = PaneState::Middle;
    using F = PaneState::Foot;
    // The inputs use designated initializers, so a flag that a row leaves out keeps its default.
    // The rows name only what differs from an idle, empty pane.
    struct Case {
        const char* name;
        PaneState::Input input;
        const char* title;
        bool count;
        M middle;
        F foot;
    };
    // Progress replaces the list with the page reading, and the title with "Source", only while
    // there are no scenes; with three scenes the same progress leaves the list and its count in
    // place. In both situations, and during a run, the foot changes from the composer to the
    // creation details.
    const Case cases[] = {
        {"no scenes", {}, "Scenes", false, M::empty, F::composer},
        {"reading a page", {.progress = true, .locked = true}, "Source", false, M::pageReading, F::creationDetails},
        {"progress with scenes", {.scenes = 3, .progress = true, .locked = true}, "Scenes", true, M::scenes,
            F::creationDetails},
        {"recording run", {.scenes = 2, .running = true, .locked = true}, "Scenes", true, M::scenes,
            F::creationDetails},
        {"editing", {.scenes = 2}, "Scenes", true, M::scenes, F::composer},
    };
    for (const Case& c : cases) {
        const PaneState state = PaneState::of(c.input);
        EXPECT_EQ(state.title, QLatin1String(c.title)) << c.name;
        EXPECT_EQ(state.showsCount, c.count) << c.name;
        EXPECT_EQ(state.middle, c.middle) << c.name;
        EXPECT_EQ(state.foot, c.foot) << c.name;
    }
}

TEST(PaneStateTest, DescriptionAndAddButtons)
{
    struct Case {
        const char* name;
        PaneState::Input input;
        bool description;
        const char* symbol;
        const char* help;
        bool canAdd;
    };
    // The description needs a prompt, a project that is not the sample page, and no lock. A lock
    // also turns adding off but leaves the button's symbol and help as they were. With a capture
    // the button duplicates the selected scene instead of adding a new one.
    const Case cases[] = {
        {"web project with a prompt", {.scenes = 1, .hasPrompt = true}, true, "plus", "Add a scene", true},
        {"sample page", {.scenes = 1, .hasPrompt = true, .samplePage = true}, false, "plus", "Add a scene", true},
        {"empty prompt", {.scenes = 1}, false, "plus", "Add a scene", true},
        {"locked", {.scenes = 1, .locked = true, .hasPrompt = true}, false, "plus", "Add a scene", false},
        {"walkthrough take", {.scenes = 1, .hasPrompt = true, .capture = true}, true, "plus.square.on.square",
            "Duplicate selected scene", true},
    };
    for (const Case& c : cases) {
        const PaneState state = PaneState::of(c.input);
        EXPECT_EQ(state.showsDescription, c.description) << c.name;
        EXPECT_EQ(state.addSymbol, QLatin1String(c.symbol)) << c.name;
        EXPECT_EQ(state.addHelp, QLatin1String(c.help)) << c.name;
        EXPECT_EQ(state.canAdd, c.canAdd) << c.name;
    }
}

namespace {

// The scenes are default-made, since the menu tests need only their number and ids. An empty
// CaptureSource is enough to turn the script into a walkthrough: its presence counts, not its
// content.
DemoScript scriptOf(int scenes, bool capture = false)
{
    DemoScript script;
    for (int i = 0; i < scenes; ++i)
        script.steps.emplace_back();
    if (capture)
        script.capture = CaptureSource{};
    return script;
}

// The items as "title" or "title (off)", dividers as "-".
QStringList shown(const std::vector<SceneMenu::Item>& items)
{
    QStringList lines;
    // An item without a command is a divider; its title and enabled flag are not looked at.
    for (const SceneMenu::Item& item : items)
        lines << (!item.command ? QStringLiteral("-")
                                : item.title + (item.enabled ? QString() : QStringLiteral(" (off)")));
    return lines;
}

} // namespace

TEST(SceneMenuTest, ItemsFollowThePlaceTheZoomAndTheKindOfProject)
{
    // The region belongs to the scene at index 1. The cases below copy this script, so their
    // scenes keep the ids the region refers to.
    const DemoScript three = scriptOf(3);
    ZoomRegion region;
    region.stepID = three.steps[1].id;
    struct Case {
        const char* name;
        DemoScript script;
        std::vector<ZoomRegion> regions;
        std::size_t scene;
        QStringList items;
    };
    const QString edit = QString::fromUtf8("Edit Scene…");
    const QString effect = QString::fromUtf8("Add Effect…");
    // The scene is an index from 0. A move that would pass either end stays in the menu but is
    // off, so a single scene has both off. Deleting the only scene is possible in a web project
    // and off in a walkthrough. The zoom item reads "Frame Zoom…" only for the scene that owns the
    // region: the last scene gets "Add Zoom" although the same region is passed in.
    const Case cases[] = {
        {"first scene", three, {}, 0,
            {edit, effect, "-", "Add Zoom", "Duplicate Scene", "Move Earlier (off)", "Move Later", "-",
                "Delete Scene"}},
        {"middle scene with a zoom", three, {region}, 1,
            {edit, effect, "-", QString::fromUtf8("Frame Zoom…"), "Duplicate Scene", "Move Earlier", "Move Later", "-",
                "Delete Scene"}},
        {"last scene", three, {region}, 2,
            {edit, effect, "-", "Add Zoom", "Duplicate Scene", "Move Earlier", "Move Later (off)", "-",
                "Delete Scene"}},
        {"only scene of a web project", scriptOf(1), {}, 0,
            {edit, effect, "-", "Add Zoom", "Duplicate Scene", "Move Earlier (off)", "Move Later (off)", "-",
                "Delete Scene"}},
        {"only scene of a walkthrough", scriptOf(1, true), {}, 0,
            {edit, effect, "-", "Add Zoom", "Duplicate Scene", "Move Earlier (off)", "Move Later (off)", "-",
                "Delete Scene (off)"}},
    };
    // The menu is asked for by id, so the index is first turned into the id of that scene in the
    // row's own script.
    for (const Case& c : cases)
        EXPECT_EQ(shown(SceneMenu::items(c.script, c.regions, c.script.steps[c.scene].id)), c.items) << c.name;
    // A stale copy of a scene that is gone has no moves.
    EXPECT_EQ(shown(SceneMenu::items(three, {}, QUuid::createUuid())),
        QStringList({edit, effect, "-", "Add Zoom", "Duplicate Scene", "-", "Delete Scene"}));
}

TEST(StepEditorTest, FieldsFollowTheKind)
{
    using F = StepEditor::Field;
    using K = StepAction::Kind;
    // The vectors are compared in order, so this also fixes the order of the fields: a zoom lists
    // its scale before its target. Navigate and wait have no extra fields.
    const std::pair<K, std::vector<F>> cases[] = {
        {K::navigate, {}},
        {K::hover, {F::target}},
        {K::click, {F::target}},
        {K::type, {F::target, F::typedText}},
        {K::scroll, {F::scrollDistance}},
        {K::wait, {}},
        {K::zoom, {F::zoomScale, F::target}},
    };
    for (const auto& [kind, fields] : cases)
        EXPECT_EQ(StepEditor::fields(kind), fields) << int(kind);
    // A zoom can do without a target, and its label says so; a click keeps the plain label.
    EXPECT_EQ(StepEditor::targetLabel(K::zoom), QStringLiteral("Target (optional)"));
    EXPECT_EQ(StepEditor::targetLabel(K::click), QStringLiteral("Target"));
}

TEST(StepEditorTest, TheTargetFieldKeepsWhatElseTheActionHolds)
{
    using A = StepAction;
    // withTarget() returns a new action and carries the other values over: the typed text stays
    // "typed" and the zoom scale stays 2.0.
    EXPECT_EQ(StepEditor::withTarget(A::Click{"a"}, "b"), StepAction(A::Click{"b"}));
    EXPECT_EQ(StepEditor::withTarget(A::Hover{"a"}, ""), StepAction(A::Hover{""}));
    EXPECT_EQ(StepEditor::withTarget(A::Type{"a", "typed"}, "b"), StepAction(A::Type{"b", "typed"}));
    EXPECT_EQ(StepEditor::withTarget(A::Zoom{2.0, "a"}, "b"), StepAction(A::Zoom{2.0, QStringLiteral("b")}));
    // An empty field means no target for a zoom, so the result holds nullopt and not an empty
    // string. The hover above keeps the empty string.
    EXPECT_EQ(StepEditor::withTarget(A::Zoom{2.0, "a"}, ""), StepAction(A::Zoom{2.0, std::nullopt}));
    // Kinds without a target come back unchanged, whatever the field held.
    EXPECT_EQ(StepEditor::withTarget(A::Scroll{-20}, "b"), StepAction(A::Scroll{-20}));
    EXPECT_EQ(StepEditor::withTarget(A::Navigate{}, "b"), StepAction(A::Navigate{}));
}

TEST(StepEditorTest, DurationStepsStayWithinHalfASecondAndAnHour)
{
    // One step is half a second, and the result is held between 0.5 and 3600. From 0.9 a step down
    // would give 0.4 and stops at 0.5; from 3599.8 a step up would give 3600.3 and stops at 3600.
    // The result is not snapped to a half: 0.9 goes up to 1.4.
    const std::tuple<double, double, double> cases[] = {
        // duration, shorter, longer
        {2.5, 2.0, 3.0},
        {0.5, 0.5, 1.0},
        {0.9, 0.5, 1.4},
        {3599.8, 3599.3, 3600},
        {3600, 3599.5, 3600},
    };
    for (const auto& [duration, shorter, longer] : cases) {
        // The comparison allows a few units in the last place, because values such as 3599.8 have
        // no exact binary form.
        EXPECT_DOUBLE_EQ(StepEditor::shorter(duration), shorter) << duration;
        EXPECT_DOUBLE_EQ(StepEditor::longer(duration), longer) << duration;
    }
}

TEST(ScrollDistanceTest, OnlyAWholeDecimalNumberWithinTheLimitIsADistance)
{
    // The limit is 999999999 in either direction, so 1e9 is refused for its size and not for its
    // notation: 1e3 reads as 1000. An unfinished "12." already counts as 12, but a lone sign does
    // not. Space on either side, a unit, or a word such as "inf" makes the text no distance at
    // all, which nullopt keeps apart from a distance of 0.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"-250", -250.0},
        {"12.7", 12.7},
        {"12.", 12.0},
        {"+40", 40.0},
        {"999999999", 999999999.0},
        {"-999999999", -999999999.0},
        {"1e9", std::nullopt},
        {"1e3", 1000.0},
        {"NaN", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {" 12", std::nullopt},
        {"\t12", std::nullopt},
        {"\n12", std::nullopt},
        {"12 ", std::nullopt},
        {"12px", std::nullopt},
        {"abc", std::nullopt},
        {"+-3", std::nullopt},
    };
    for (const auto& [text, distance] : cases)
        EXPECT_EQ(ScrollDistance::read(QString::fromUtf8(text)), distance) << '"' << text << '"';
}

TEST(ScrollDistanceTest, TheFieldShowsTheWholeDistanceButKeepsWhatIsBeingTyped)
{
    // The fraction is cut off towards zero and not rounded, so -12.7 becomes -12.
    EXPECT_EQ(ScrollDistance::text(12.7), QStringLiteral("12"));
    EXPECT_EQ(ScrollDistance::text(-12.7), QStringLiteral("-12"));
    // Cutting -0.4 leaves a negative zero, which must not be shown with a minus sign.
    EXPECT_EQ(ScrollDistance::text(-0.4), QStringLiteral("0"));
    // A stored distance beyond the limit for typing is still written in full digits, without an
    // exponent.
    EXPECT_EQ(ScrollDistance::text(4e12), QStringLiteral("4000000000000"));
    EXPECT_EQ(ScrollDistance::text(NAN), QString());
    struct Case {
        const char* typed;
        bool focused;
        double stored;
        const char* shown;
    };
    // Without focus the field shows the stored distance as a whole number. With focus the typed
    // text stays if it reads as the stored value, as "12." does for 12, or if it cannot be read
    // yet, as with "-". Text that reads as another number gives way: "-250" against a stored 400
    // shows 400.
    const Case cases[] = {
        {"12.7", false, 12.7, "12"},
        {"12.7", true, 12.7, "12.7"},
        {"12.", true, 12, "12."},
        {"-", true, 400, "-"},
        {" 12", true, 400, " 12"},
        {"1e9", true, 400, "1e9"},
        // Undone, or refused while locked: the stored distance.
        {"-250", true, 400, "400"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollDistance::shown(QString::fromUtf8(c.typed), c.focused, c.stored), QString::fromUtf8(c.shown))
            << c.typed;
}

TEST(RecordingPathTest, TheNarrateStageShowsOnlyWhenNarrationIsSetUp)
{
    // This setup meets all the conditions; each case below takes one of them away.
    const RecordingPath::Setup ready{true, true, "voice", "model", PlannerSource::openAI, false};
    EXPECT_TRUE(RecordingPath::narrated(ready));
    struct Case {
        const char* name;
        std::function<void(RecordingPath::Setup&)> change;
    };
    const Case missing[] = {
        {"automatic voice off", [](auto& s) { s.autoVoice = false; }},
        {"no key", [](auto& s) { s.hasVoiceKey = false; }},
        {"no voice", [](auto& s) { s.voiceID.clear(); }},
        {"no voice model", [](auto& s) { s.voiceModel.clear(); }},
        {"built-in planner", [](auto& s) { s.plannerSource = PlannerSource::builtIn; }},
        {"hosted without a session", [](auto& s) { s.needsSignIn = true; }},
    };
    for (const Case& c : missing) {
        // A fresh copy for each case, so that the conditions do not add up and a failure points to
        // a single one.
        RecordingPath::Setup setup = ready;
        c.change(setup);
        EXPECT_FALSE(RecordingPath::narrated(setup)) << c.name;
    }
}

TEST(RecordingPathTest, StagesFollowTheReadingOfThePage)
{
    using S = RecordingPath::State;
    using Stages = std::vector<RecordingPath::Stage>;
    // With both arguments false the first stage is in progress and there is no Narrate stage. With
    // both true, reading is complete, writing is in progress and Narrate stands between writing
    // and recording. Either way one stage is in progress and those after it are next.
    EXPECT_EQ(RecordingPath::stages(false, false),
        (Stages{
            {"Read website", S::inProgress}, {"Write scenes", S::next}, {"Record", S::next}, {"Preview", S::next}}));
    EXPECT_EQ(RecordingPath::stages(true, true),
        (Stages{{"Read website", S::complete}, {"Write scenes", S::inProgress}, {"Narrate", S::next},
            {"Record", S::next}, {"Preview", S::next}}));
    EXPECT_EQ(RecordingPath::stateText(S::complete), QStringLiteral("Complete"));
    EXPECT_EQ(RecordingPath::stateText(S::inProgress), QStringLiteral("In progress"));
    EXPECT_EQ(RecordingPath::stateText(S::next), QStringLiteral("Next"));
}

TEST(CreationDetailsTest, IntentsAndAspects)
{
    // The shown names differ from the enumerators: a tour reads "Walkthrough" and a short video
    // "Quick teaser".
    EXPECT_EQ(CreationDetails::intentName(VideoIntent::launch), QStringLiteral("Product launch"));
    EXPECT_EQ(CreationDetails::intentName(VideoIntent::shortVideo), QStringLiteral("Quick teaser"));
    EXPECT_EQ(CreationDetails::intentName(VideoIntent::tour), QStringLiteral("Walkthrough"));
    EXPECT_EQ(CreationDetails::intentSymbol(VideoIntent::shortVideo), QStringLiteral("bolt"));
    EXPECT_EQ(CreationDetails::intentSymbol(VideoIntent::tour),
        QStringLiteral("point.topleft.down.to.point.bottomright.curvepath"));
    // Width comes before height, so landscape is 16:9 and portrait 9:16.
    EXPECT_EQ(CreationDetails::aspectText(AspectRatio::landscape), QStringLiteral("16:9"));
    EXPECT_EQ(CreationDetails::aspectText(AspectRatio::portrait), QStringLiteral("9:16"));
    EXPECT_EQ(CreationDetails::aspectText(AspectRatio::square), QStringLiteral("1:1"));
    // Zero takes the plural.
    EXPECT_EQ(PageReading::countLine(0), QStringLiteral("0 page elements"));
    EXPECT_EQ(PageReading::roleSymbol(QStringLiteral("Heading")), QStringLiteral("text.alignleft"));
}
