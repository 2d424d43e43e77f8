/*
 * Tests the rules that choose what the stage's header and status line show, using plain state
 * values and no widgets. Each rule table row pairs a state with the full result expected from
 * HeaderSlots::of or StatusShown::of, and runs as a test of its own. Rows often set several flags
 * at once, because the point is which rule wins when more than one could apply. Separate tests
 * cover the export size text, the template title and the search for the first failed scene.
 */
#include "panels/stage/HeaderSlots.h"

#include "panels/stage/StatusShown.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Context = HeaderSlots::Context;
using Save = HeaderSlots::Save;
using Action = HeaderSlots::Action;

// The base of the live rows: a default state that has scenes. Fields a row does not mention keep
// their defaults, so a changed default in State can alter many rows.
HeaderSlots::State live()
{
    HeaderSlots::State state;
    state.hasScenes = true;
    return state;
}

HeaderSlots::State review()
{
    HeaderSlots::State state = live();
    state.mode = EditorMode::review;
    return state;
}

// Takes the state by value and returns the changed copy, so a row can be written as one expression
// inside testing::Values. The change edits its argument in place; what it returns is ignored.
template <typename State, typename Change> State with(State state, Change change)
{
    change(state);
    return state;
}

// One row of a rule table: a state and what the rules show for it.
template <typename State, typename Shown> struct RuleCase {
    // Must stay distinct within its table even after caseName has replaced the punctuation.
    const char* name;
    State state;
    Shown shown;
};

// The row's name as a test name.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.name;
    // GoogleTest takes only letters, digits and underscores in a parameter name: "framing live"
    // becomes "framing_live". The cast is needed because std::isalnum is undefined for negative
    // char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

using SlotCase = RuleCase<HeaderSlots::State, HeaderSlots>;

class HeaderSlotRules : public testing::TestWithParam<SlotCase> { };

TEST_P(HeaderSlotRules, FirstRuleThatHoldsDecides)
{
    // Compares context, save and action together, so a row also fails when a slot it expects to be
    // empty is filled.
    EXPECT_EQ(HeaderSlots::of(GetParam().state), GetParam().shown) << GetParam().name;
}

// Framing comes before a first cut: with both set the hint shows and the save button does not. For
// an unlocked template in review, the closed motion panel gives the template button, a panel on
// another goal gives the applied template, and a panel on its own goal leaves the export size.
INSTANTIATE_TEST_SUITE_P(States, HeaderSlotRules,
    testing::Values(SlotCase{"live", live(), {Context::address, Save::none, Action::formatPicker}},
        SlotCase{"framing in review with a first cut", with(review(), [](auto& s) { s.framing = s.firstCut = true; }),
            {Context::framingHint, Save::none, Action::none}},
        SlotCase{"framing live", with(live(), [](auto& s) { s.framing = true; }),
            {Context::framingHint, Save::none, Action::none}},
        SlotCase{"a creation before its first scene",
            with(live(), [](auto& s) { s.progress = s.locked = true, s.hasScenes = false; }),
            {Context::none, Save::none, Action::cancel}},
        SlotCase{"a creation with scenes", with(live(), [](auto& s) { s.progress = s.locked = true; }),
            {Context::none, Save::none, Action::none}},
        SlotCase{"a recording run",
            with(review(),
                [](auto& s) {
                    // The locked template in the last row keeps its format picker, so a lock does
                    // not by itself empty the action slot; here a run is going on as well.
                    s.run = RunState::Kind::running;
                    s.locked = true;
                }),
            {Context::none, Save::none, Action::none}},
        SlotCase{"review with a first cut", with(review(), [](auto& s) { s.firstCut = true; }),
            {Context::exportSize, Save::saveButton, Action::formatPicker}},
        SlotCase{"review while the first cut renders", with(review(), [](auto& s) { s.renderingCut = true; }),
            {Context::exportSize, Save::preparing, Action::formatPicker}},
        SlotCase{"a first cut with failed steps",
            with(review(),
                [](auto& s) {
                    // With firstCut alone the row above would offer export size and save button.
                    // Failed steps take both away and leave the format picker.
                    s.firstCut = true;
                    s.failedSteps = 2;
                }),
            {Context::none, Save::none, Action::formatPicker}},
        SlotCase{"a first cut of a mismatched recording",
            with(review(),
                [](auto& s) {
                    // A wrong aspect ratio has the same effect as failed steps: nothing to save
                    // and no export size.
                    s.firstCut = true;
                    s.aspectMismatch = true;
                }),
            {Context::none, Save::none, Action::formatPicker}},
        SlotCase{"a template with the motion panel closed", with(review(), [](auto& s) { s.film = true; }),
            {Context::templateButton, Save::none, Action::formatPicker}},
        SlotCase{"a template while the panel browses another goal",
            with(review(), [](auto& s) { s.film = s.showMotion = s.otherCollection = true; }),
            {Context::appliedTemplate, Save::none, Action::formatPicker}},
        SlotCase{"a template while the panel shows its goal",
            with(review(), [](auto& s) { s.film = s.showMotion = true; }),
            {Context::exportSize, Save::none, Action::formatPicker}},
        SlotCase{"a template while locked", with(review(), [](auto& s) { s.film = s.locked = true; }),
            {Context::exportSize, Save::none, Action::formatPicker}}),
    caseName<SlotCase>);

ExportSettings exportOf(ExportSettings::Format format, std::int64_t shortSide, std::int64_t fps)
{
    ExportSettings settings;
    settings.format = format;
    settings.shortSide = shortSide;
    settings.fps = fps;
    return settings;
}

TEST(HeaderSlots, ExportSizeCapsAGifAndRoundsTheLongSide)
{
    using F = ExportSettings::Format;
    // A GIF asked for at 720 and 30 fps comes out at 540 and 20 fps. The long side follows from
    // the capped short side: 540 × 16 / 9 = 960.
    EXPECT_EQ(HeaderSlots::exportSize(exportOf(F::gif, 720, 30), AspectRatio::landscape),
        QString::fromUtf8("960 × 540   ·   20 fps"));
    // Width comes first, so in portrait the short side leads.
    EXPECT_EQ(HeaderSlots::exportSize(exportOf(F::mp4, 1080, 30), AspectRatio::portrait),
        QString::fromUtf8("1080 × 1920   ·   30 fps"));
    // 1000 × 16 / 9 is 1777.8, which rounds to 1778; cutting off the fraction would give 1777.
    EXPECT_EQ(HeaderSlots::exportSize(exportOf(F::mp4, 1000, 60), AspectRatio::landscape),
        QString::fromUtf8("1778 × 1000   ·   60 fps"));
    EXPECT_EQ(HeaderSlots::exportSize(exportOf(F::mp4, 2160, 24), AspectRatio::square),
        QString::fromUtf8("2160 × 2160   ·   24 fps"));
}

TEST(HeaderSlots, TheTemplateTitleNamesTheAIsPickOnlyWhenApplied)
{
    FilmStyle film;
    film.filmTemplate = FilmTemplate::stack;
    const QString name = templateName(FilmTemplate::stack);
    EXPECT_EQ(HeaderSlots::templateTitle(film), name);
    // A suggestion for some other template leaves the title bare; the prefix appears only once
    // suggestion and applied template are the same.
    film.suggested = FilmTemplate::sweep;
    EXPECT_EQ(HeaderSlots::templateTitle(film), name);
    film.suggested = FilmTemplate::stack;
    EXPECT_EQ(HeaderSlots::templateTitle(film), QString::fromUtf8("AI pick · ") + name);
}

// Each call makes new scene ids, so a row that selects a scene must take the id from its own
// state. The default of seven is the total in "step 4 of 7".
StatusShown::State idleState(int scenes = 7)
{
    StatusShown::State state;
    for (int i = 0; i < scenes; ++i)
        state.steps.push_back(QUuid::createUuid());
    return state;
}

using StatusCase = RuleCase<StatusShown::State, StatusShown>;

class StatusRules : public testing::TestWithParam<StatusCase> { };

TEST_P(StatusRules, FirstRuleThatHoldsDecides)
{
    EXPECT_EQ(StatusShown::of(GetParam().state), GetParam().shown) << GetParam().name;
}

using K = StatusShown::Kind;

// Together the rows fix an order: progress label, failed run, failed steps, mismatched recording
// in review, page loading. A rule moved up or down breaks the row that sets both of its
// neighbours' conditions. An empty pair of braces stands for the default StatusShown, which shows
// nothing.
INSTANTIATE_TEST_SUITE_P(States, StatusRules,
    testing::Values(StatusCase{"nothing", idleState(), {}},
        StatusCase{"a progress label over a failed run",
            with(idleState(),
                [](auto& s) {
                    s.progressLabel = QStringLiteral("Writing script");
                    // The failed run and the failed steps would each have a message of their own;
                    // the label hides both.
                    s.run = RunState::failed(QStringLiteral("Boom."));
                    s.failedSteps = 2;
                }),
            {K::progress, QStringLiteral("Writing script")}},
        StatusCase{"a run without a selection", with(idleState(), [](auto& s) { s.run = RunState::running(); }),
            {K::recording, {}}},
        StatusCase{"a run with the fourth of seven selected",
            with(idleState(),
                [](auto& s) {
                    s.run = RunState::running();
                    // Index 3 is the fourth scene, since the text counts from one.
                    s.selected = s.steps[3];
                }),
            {K::recording, QStringLiteral("Recording step 4 of 7")}},
        StatusCase{"a run with a selection of another script",
            with(idleState(),
                [](auto& s) {
                    s.run = RunState::running();
                    // An id that is not among the steps has no position, so the recording status
                    // stays but its text is empty.
                    s.selected = QUuid::createUuid();
                }),
            {K::recording, {}}},
        StatusCase{"a failed run over failed steps",
            with(idleState(),
                [](auto& s) {
                    // The run's own message is shown unchanged and wins over "1 step failed".
                    s.run = RunState::failed(QStringLiteral("The page went away."));
                    s.failedSteps = 1;
                }),
            {K::error, QStringLiteral("The page went away.")}},
        StatusCase{"one failed step", with(idleState(), [](auto& s) { s.failedSteps = 1; }),
            {K::failedSteps, QStringLiteral("1 step failed")}},
        StatusCase{"three failed steps",
            with(idleState(),
                [](auto& s) {
                    s.failedSteps = 3;
                    // The mismatch in review would show the framing status if the failed steps did
                    // not come first.
                    s.aspectMismatch = true;
                    s.mode = EditorMode::review;
                }),
            {K::failedSteps, QStringLiteral("3 steps failed")}},
        StatusCase{"a mismatched recording in review",
            with(idleState(),
                [](auto& s) {
                    // The mismatch counts only in review; the same flag in a live state further
                    // down shows nothing. Here it also hides the loading page.
                    s.aspectMismatch = true;
                    s.mode = EditorMode::review;
                    s.load = PageLoadState::Kind::loading;
                }),
            {K::framing, {}}},
        StatusCase{"a mismatched recording being framed",
            with(idleState(),
                [](auto& s) {
                    // The same state as the row before, plus framing: while the user frames, the
                    // mismatch rule steps aside and the loading page shows through.
                    s.aspectMismatch = s.framing = true;
                    s.mode = EditorMode::review;
                    s.load = PageLoadState::Kind::loading;
                }),
            {K::loading, QStringLiteral("Loading page")}},
        StatusCase{"a mismatched recording live", with(idleState(), [](auto& s) { s.aspectMismatch = true; }), {}},
        StatusCase{"a page loading", with(idleState(), [](auto& s) { s.load = PageLoadState::Kind::loading; }),
            {K::loading, QStringLiteral("Loading page")}}),
    caseName<StatusCase>);

TEST(StatusShown, TheFirstFailedSceneIsTheEarliestInScriptOrder)
{
    DemoScript script;
    for (int i = 0; i < 4; ++i) {
        DemoStep step;
        step.id = QUuid::createUuid();
        script.steps.push_back(step);
    }
    // Keyed by scene id, so the statuses say nothing about script order; that has to come from the
    // script's own list.
    StepStatuses statuses;
    // The later scene failed first; a status of a scene no longer in the script counts for nothing.
    statuses[QUuid::createUuid()] = StepStatus::failed(QStringLiteral("Gone."));
    statuses[script.steps[3].id] = StepStatus::failed(QStringLiteral("No target."));
    // A finished scene ahead of the failed ones must be passed over, and the third scene has no
    // status at all.
    statuses[script.steps[0].id] = StepStatus::done();
    statuses[script.steps[1].id] = StepStatus::failed(QStringLiteral("No target."));
    EXPECT_EQ(StatusShown::firstFailed(script, statuses), script.steps[1].id);
    statuses.clear();
    // No failure gives an empty optional, not a null id.
    EXPECT_EQ(StatusShown::firstFailed(script, statuses), std::nullopt);
}

} // namespace
