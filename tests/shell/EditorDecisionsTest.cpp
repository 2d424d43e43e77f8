/*
 * Checks four decisions of the editor's shell without opening a window: the record item's title,
 * the time a frame step lands on, what Escape stops, and which panels share the work row. Each
 * test hands plain values to a function and compares the answer, and the table cases print their
 * name when they fail. The Escape and work row tables leave lower-ranked flags on while a higher
 * one is tested, so they pin the order of priorities as well as each single answer.
 */
#include "shell/AppMenus.h"
#include "shell/EscapeChain.h"
#include "shell/FrameStep.h"
#include "shell/WorkRow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

using Phase = WalkthroughSession::Phase::Kind;
using Action = EscapeChain::Action;

} // namespace

TEST(RecordTitle, FollowsTheWalkthroughPhase)
{
    // With no session at all the title is the same as in the phases of the loop below; just
    // recording and ready have titles of their own.
    EXPECT_EQ(AppMenus::recordTitle(std::nullopt), QString::fromUtf8("Record a Walkthrough…"));
    EXPECT_EQ(AppMenus::recordTitle(Phase::recording), QStringLiteral("Stop & Edit"));
    EXPECT_EQ(AppMenus::recordTitle(Phase::ready), QStringLiteral("Start Recording"));
    for (Phase other : {Phase::countdown, Phase::setup, Phase::picking, Phase::loading, Phase::processing})
        EXPECT_EQ(AppMenus::recordTitle(other), QString::fromUtf8("Record a Walkthrough…"));
}

TEST(FrameStep, StepsOneExportFrame)
{
    struct Case {
        const char* name;
        ExportSettings::Format format;
        std::int64_t fps;
        int sign;
        double expected;
    };
    // Every step starts at 2 seconds. A GIF set to 30 is held to 20 frames a second, so it lands
    // on 2 + 1/20 = 2.05, while one set to 10 moves by 0.1. Rates below 1 count as 1, and the
    // direction comes from the sign alone: -5 with sign -1 gives 2 - 1 = 1.
    const Case cases[] = {
        {"MP4 at 30", ExportSettings::Format::mp4, 30, 1, 2 + 1.0 / 30},
        {"back at 60", ExportSettings::Format::mp4, 60, -1, 2 - 1.0 / 60},
        {"GIF above 20 steps by 1/20", ExportSettings::Format::gif, 30, 1, 2.05},
        {"GIF at 10 keeps its own rate", ExportSettings::Format::gif, 10, 1, 2.1},
        {"a rate of 0 steps as 1", ExportSettings::Format::mp4, 0, 1, 3},
        {"a negative rate steps as 1", ExportSettings::Format::mp4, -5, -1, 1},
    };
    for (const Case& c : cases) {
        ExportSettings settings;
        settings.format = c.format;
        settings.fps = c.fps;
        const double target = frameStep(2, c.sign, settings);
        // Checked apart from the value, so that a division by a rate of 0 shows up as such.
        EXPECT_TRUE(std::isfinite(target)) << c.name;
        EXPECT_DOUBLE_EQ(target, c.expected) << c.name;
    }
}

TEST(EscapeChain, StopsTheMostUrgentThingFirst)
{
    // Turns every flag on, then lets the case change what it needs. A case switches off just the
    // flags that outrank its own.
    const auto facts = [](auto&& set) {
        EscapeChain::Facts all;
        all.creating = all.running = all.revising = all.focusMode = all.playing = true;
        set(all);
        return all;
    };
    struct Case {
        const char* name;
        EscapeChain::Facts facts;
        Action expected;
    };
    // The session cases leave all flags on, which shows that a session outranks them. The last
    // case has no fact set and falls through to the side tools.
    const Case cases[] = {
        {"a recording take ends", facts([](auto& f) { f.session = Phase::recording; }), Action::stopTake},
        {"a countdown abandons the session", facts([](auto& f) { f.session = Phase::countdown; }),
            Action::cancelSession},
        {"any other phase abandons it", facts([](auto& f) { f.session = Phase::ready; }), Action::cancelSession},
        {"creation", facts([](auto&) {}), Action::cancelCreation},
        {"recording run", facts([](auto& f) { f.creating = false; }), Action::cancelRun},
        {"revision", facts([](auto& f) { f.creating = f.running = false; }), Action::stopRevision},
        {"focus mode", facts([](auto& f) { f.creating = f.running = f.revising = false; }), Action::leaveFocusMode},
        {"playback", facts([](auto& f) { f.creating = f.running = f.revising = f.focusMode = false; }), Action::pause},
        {"otherwise the side tools", EscapeChain::Facts{}, Action::closeTools},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeChain::choose(c.facts), c.expected) << c.name;
}

TEST(WorkRow, ShowsOneSidePanelByPriorityAndNothingBesideTheStageInFocusMode)
{
    using Left = WorkRow::Left;
    using Panel = WorkRow::Panel;
    struct Case {
        const char* name;
        WorkRow::Flags flags;
        WorkRow expected;
    };
    // The flags are filled by position: the first is focus mode, and the last five open motion,
    // music, effects, style and scene in that order of rank.
    WorkRow::Flags every{false, true, true, true, true, true, true, true};
    WorkRow::Flags focus = every;
    focus.focusMode = true;
    const Case cases[] = {
        {"nothing open", {}, {Left::scriptPane, Panel::none, true, 6}},
        {"motion before everything", every, {Left::reviewSidebar, Panel::motion, true, 6}},
        {"music before effects", {false, false, false, false, true, true, true, true},
            {Left::scriptPane, Panel::music, true, 6}},
        {"effects before style", {false, false, false, false, false, true, true, true},
            {Left::scriptPane, Panel::effects, true, 6}},
        {"style before the scene inspector", {false, false, false, false, false, false, true, true},
            {Left::scriptPane, Panel::style, true, 6}},
        {"the scene inspector", {false, false, false, false, false, false, false, true},
            {Left::scriptPane, Panel::scene, true, 6}},
        {"the review sidebar needs a review", {false, true, false}, {Left::scriptPane, Panel::none, true, 6}},
        {"focus mode", focus, {Left::none, Panel::none, false, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkRow::of(c.flags), c.expected) << c.name;
    // The width is overloaded on the two enums, so the left side and the side panel each have
    // their own.
    EXPECT_EQ(WorkRow::width(Panel::motion), 304);
    EXPECT_EQ(WorkRow::width(Panel::scene), 292);
    EXPECT_EQ(WorkRow::width(Left::reviewSidebar), 328);
    EXPECT_EQ(WorkRow::width(Left::scriptPane), 277);
}
