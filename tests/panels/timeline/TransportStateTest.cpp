/*
 * Builds TransportState from hand-set inputs and checks what it derives: which action fills the
 * slot, which controls are enabled or shown, and the fixed button texts. Each table row starts
 * from the idle input and changes just the flags it is about, so a different default in Input can
 * shift many rows at once. The state is worked out in the constructor, and no row depends on
 * another.
 */
#include "panels/timeline/TransportState.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrava;

namespace {

using Input = TransportState::Input;
using Slot = TransportState::Slot;

// An idle project with scenes and no recording.
Input idle()
{
    Input in;
    in.hasSteps = true;
    return in;
}

// Changes a fresh copy of the idle input, so rows share nothing. Flags are not linked: setting
// running does not set locked, and a row that needs both has to set both.
Input with(const std::function<void(Input&)>& change)
{
    Input in = idle();
    change(in);
    return in;
}

TEST(TransportStateTest, TheSlotFollowsTheLongWork)
{
    // Rows are filled by position: after the slot come recordEnabled and then showsSplit.
    struct Case {
        const char* name;
        Input in;
        Slot slot;
        bool recordEnabled;
        bool showsSplit;
    } const cases[] = {
        {"idle", idle(), Slot::record, true, false},
        {"with a recording", with([](Input& i) { i.hasRecording = true; }), Slot::record, true, true},
        {"a recording run", with([](Input& i) {
             // The run takes over the slot, and split goes away although hasRecording is set,
             // unlike in the row above.
             i.running = true;
             i.hasRecording = true;
             i.locked = true;
         }),
            Slot::stopRecording, false, false},
        {"a creation, whatever the run", with([](Input& i) {
             // Creating and running are set together to fix the order of precedence: cancelVideo
             // wins over stopRecording.
             i.creating = true;
             i.running = true;
             i.locked = true;
         }),
            Slot::cancelVideo, false, false},
        {"the address changed", with([](Input& i) { i.addressChanged = true; }), Slot::record, false, false},
        {"locked", with([](Input& i) { i.locked = true; }), Slot::record, false, false},
        {"no scenes", with([](Input& i) { i.hasSteps = false; }), Slot::record, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransportState state(c.in);
        EXPECT_EQ(state.slot, c.slot);
        EXPECT_EQ(state.recordEnabled, c.recordEnabled);
        EXPECT_EQ(state.showsSplit, c.showsSplit);
    }
}

TEST(TransportStateTest, PlaybackNeedsScenesAndAnOpenDocument)
{
    EXPECT_TRUE(TransportState(idle()).playbackEnabled);
    EXPECT_FALSE(TransportState(with([](Input& i) { i.locked = true; })).playbackEnabled);
    EXPECT_FALSE(TransportState(with([](Input& i) { i.hasSteps = false; })).playbackEnabled);
}

TEST(TransportStateTest, TheStatusClusterStaysUsableForVoiceAndMusicWork)
{
    // The trailing values are enabled, progress and problem, in that order. A lock by itself
    // disables the cluster; the rows after it show which work lifts that and which flags hide the
    // music signs.
    struct Case {
        const char* name;
        Input in;
        bool enabled;
        bool progress;
        bool problem;
    } const cases[] = {
        {"idle", idle(), true, false, false},
        {"locked", with([](Input& i) { i.locked = true; }), false, false, false},
        {"voice generation", with([](Input& i) {
             i.locked = true;
             i.generatingVoice = true;
         }),
            true, false, false},
        {"music with the panel closed", with([](Input& i) {
             i.locked = true;
             i.musicOperation = true;
         }),
            true, true, false},
        {"music with the panel open", with([](Input& i) {
             // Compared with the closed panel, showMusic turns enabled and progress from true to
             // false: the lock counts again and the progress is not shown a second time.
             i.locked = true;
             i.musicOperation = true;
             i.showMusic = true;
         }),
            false, false, false},
        {"music during a creation", with([](Input& i) {
             // A creation hides the music progress, yet the running music operation still keeps
             // the cluster enabled under the lock.
             i.locked = true;
             i.creating = true;
             i.musicOperation = true;
         }),
            true, false, false},
        {"music during a revision", with([](Input& i) {
             i.locked = true;
             i.revisionActive = true;
             i.musicOperation = true;
         }),
            true, false, false},
        {"a music failure", with([](Input& i) { i.musicIssue = true; }), true, false, true},
        {"a music failure while voice is generated", with([](Input& i) {
             // Voice generation outranks the failure: musicIssue stays set, but the problem is not
             // shown.
             i.musicIssue = true;
             i.generatingVoice = true;
         }),
            true, false, false},
        {"a music failure with the panel open", with([](Input& i) {
             // Nothing is locked here, so the open panel hides the problem without disabling the
             // cluster.
             i.musicIssue = true;
             i.showMusic = true;
         }),
            true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransportState state(c.in);
        EXPECT_EQ(state.statusEnabled, c.enabled);
        EXPECT_EQ(state.showsMusicProgress, c.progress);
        EXPECT_EQ(state.showsMusicProblem, c.problem);
    }
    // The idle input never sets tracksOpen, so this also relies on its default being open.
    EXPECT_TRUE(TransportState(idle()).showsZoom);
    EXPECT_FALSE(TransportState(with([](Input& i) { i.tracksOpen = false; })).showsZoom);
}

TEST(TransportStateTest, TheRecordButtonNamesTheKindOfTake)
{
    // The flag alone selects symbol, text and help together, so the three must change as a set.
    // Both kinds name the same shortcut.
    const TransportState::Record run = TransportState::record(false);
    EXPECT_EQ(run.symbol, QStringLiteral("play.rectangle"));
    EXPECT_EQ(run.text, QStringLiteral("Run scenes"));
    EXPECT_EQ(run.help, QStringLiteral("Run the scenes and capture a fresh take (Ctrl+R)"));
    const TransportState::Record take = TransportState::record(true);
    EXPECT_EQ(take.symbol, QStringLiteral("record.circle"));
    EXPECT_EQ(take.text, QStringLiteral("New take"));
    EXPECT_EQ(take.help, QStringLiteral("Record another walkthrough (Ctrl+R)"));
    EXPECT_EQ(TransportState::splitHelp(true), QStringLiteral("Split at playhead (Ctrl+B)"));
    EXPECT_EQ(TransportState::splitHelp(false), QStringLiteral("Leave at least half a second on both sides to split"));
}

} // namespace
