/*
 * Checks how the recording screen's texts, buttons, sizes and enabled states follow from the
 * phase, the mic, the elapsed time and the page's load state. The functions under test are static
 * and get what they need as arguments, so no session, window or clock is set up. Most tests walk a
 * table in which a row holds the arguments of one call and the expected result, and SCOPED_TRACE
 * names the row when it fails.
 */
#include "panels/walkthrough/DeskState.h"

#include "panels/walkthrough/WalkthroughHUD.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Phase = WalkthroughSession::Phase;
using Kind = Phase::Kind;
using Trailing = DeskState::Toolbar::Trailing;

// A default choice means that transcription is left for later, as the note for a window with the
// mic on shows.
const TranscriptionChoice later{};
const TranscriptionChoice scribe{TranscriptionChoice::Scribe{}};
const TranscriptionChoice device{TranscriptionChoice::Device{QStringLiteral("en_US")}};

} // namespace

TEST(DeskState, TheNoteSaysWhatStaysOnThisComputer)
{
    struct Case {
        CaptureSource::Kind kind;
        bool mic;
        TranscriptionChoice transcription;
        const char* note;
    };
    // With the mic off the transcription has no say: the second row passes scribe, yet its note
    // doesn't mention ElevenLabs. With the mic on, the transcription decides whether the audio is
    // said to stay here or to be sent.
    const Case cases[] = {
        {CaptureSource::Kind::web, false, later,
            "Set up the page before recording. You can choose scene direction after the take."},
        {CaptureSource::Kind::window, false, scribe, "Only the selected window is recorded. System audio stays off."},
        {CaptureSource::Kind::window, true, later,
            "Mic audio stays on this computer. You can transcribe it later. System audio stays off."},
        {CaptureSource::Kind::web, true, scribe,
            "After you stop, only mic audio goes to ElevenLabs for transcription. Uses ElevenLabs credits."},
        {CaptureSource::Kind::window, true, device,
            "Transcribed on this computer. Review the words before sending notes to AI."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(DeskState::captureNote(c.kind, c.mic, c.transcription), QString::fromUtf8(c.note));
    }
    EXPECT_EQ(DeskState::primaryLabel(CaptureSource::Kind::web, false), QStringLiteral("Open website"));
    EXPECT_EQ(DeskState::primaryLabel(CaptureSource::Kind::window, false), QStringLiteral("Choose window"));
    // With the flag set, the request for the mic replaces the label for choosing a window.
    EXPECT_EQ(DeskState::primaryLabel(CaptureSource::Kind::window, true), QStringLiteral("Allow mic access"));
}

TEST(DeskState, TheToolbarFollowsThePhase)
{
    struct Case {
        Phase phase;
        bool mic;
        double elapsed;
        PageLoadState page;
        bool indicator;
        const char* quiet;
        Trailing trailing;
        bool enabled;
        const char* hint;
        bool meter;
    };
    const PageLoadState loaded = PageLoadState::loaded();
    // Start is enabled by a loaded page alone; a loading and a failed page both keep it disabled
    // and show the same hint. Stop is shown as soon as recording begins but is disabled at 0.59
    // seconds and enabled at 0.6, so the limit itself counts as long enough. The meter needs both
    // the recording phase and the mic: the countdown row has the mic on and no meter.
    const Case cases[] = {
        {Phase{Kind::picking}, false, 0, {}, false, "Cancel", Trailing::progress, false, nullptr, false},
        {Phase{Kind::loading}, true, 0, PageLoadState::loading(), false, "Cancel", Trailing::progress, false, nullptr,
            false},
        {Phase{Kind::ready}, false, 0, PageLoadState::loading(), false, "Cancel", Trailing::start, false,
            "Get the page ready before you start.", false},
        {Phase{Kind::ready}, true, 0, loaded, false, "Cancel", Trailing::start, true,
            "Speak after the countdown. Your mic will be on.", false},
        {Phase{Kind::ready}, false, 0, PageLoadState::failed(QStringLiteral("x")), false, "Cancel", Trailing::start,
            false, "Get the page ready before you start.", false},
        {Phase::countdown(2), true, 0, loaded, false, "Cancel", Trailing::none, false, nullptr, false},
        {Phase{Kind::recording}, true, 0.59, loaded, true, "Discard…", Trailing::stop, false, nullptr, true},
        {Phase{Kind::recording}, false, 0.6, loaded, true, "Discard…", Trailing::stop, true, nullptr, false},
        {Phase{Kind::processing}, true, 3, loaded, false, "", Trailing::building, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.phase.kind));
        // Several rows share a phase, so the elapsed time is added to the trace to help tell them
        // apart.
        SCOPED_TRACE(c.elapsed);
        const DeskState::Toolbar bar = DeskState::toolbar(c.phase, c.mic, c.elapsed, c.page);
        EXPECT_EQ(bar.recordingIndicator, c.indicator);
        EXPECT_EQ(bar.quiet, QString::fromUtf8(c.quiet));
        // Derived from the phase instead of listed in the table: there is a take to lose just
        // while recording.
        EXPECT_EQ(bar.quietDiscards, c.phase.kind == Kind::recording);
        EXPECT_EQ(bar.trailing, c.trailing);
        EXPECT_EQ(bar.trailingEnabled, c.enabled);
        // A null hint in the table stands for no hint at all, which is not the same as an optional
        // holding an empty string.
        EXPECT_EQ(bar.hint, c.hint ? std::optional<QString>(QString::fromUtf8(c.hint)) : std::nullopt);
        EXPECT_EQ(bar.meter, c.meter);
    }
}

TEST(DeskState, ThePageFitsTheStageWithoutBounds)
{
    struct Case {
        QSizeF area;
        AspectRatio aspect;
        double scale;
        QSizeF frame;
    };
    // The scale is the smaller of the two ratios between area and page. The first row implies a
    // landscape page of 1440 by 810, so 2880 by 2000 gives 2 and about 2.47; 2 wins and the frame
    // is 2880 by 1620. Enlarging is thus allowed. An area without width gives scale 0 and an empty
    // frame.
    const Case cases[] = {
        {{720, 405}, AspectRatio::landscape, 0.5, {720, 405}},
        {{2880, 2000}, AspectRatio::landscape, 2, {2880, 1620}},
        {{1000, 400}, AspectRatio::portrait, 0.5, {225, 400}},
        {{540, 1000}, AspectRatio::square, 0.5, {540, 500}},
        {{0, 300}, AspectRatio::landscape, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.width());
        const DeskState::PageFrame frame = DeskState::pageFrame(c.area, c.aspect);
        EXPECT_DOUBLE_EQ(frame.scale, c.scale);
        EXPECT_EQ(frame.size, c.frame);
    }
    // Input is blocked during the countdown too, although the page is usable in the ready phase
    // before it and again once recording starts.
    for (const Kind kind : {Kind::setup, Kind::picking, Kind::loading, Kind::countdown, Kind::processing})
        EXPECT_FALSE(DeskState::pageInteractive(Phase{kind}));
    EXPECT_TRUE(DeskState::pageInteractive(Phase{Kind::ready}));
    EXPECT_TRUE(DeskState::pageInteractive(Phase{Kind::recording}));
}

TEST(DeskState, TheWindowStageAndTheFloatingControlReadThePhase)
{
    const QString app = QStringLiteral("app");
    EXPECT_EQ(
        DeskState::windowStageText(Phase{Kind::picking}, app), QStringLiteral("Choose a window in the window picker"));
    EXPECT_EQ(DeskState::windowStageText(Phase::countdown(3), app), QStringLiteral("Recording starts in 3"));
    EXPECT_EQ(DeskState::windowStageText(Phase{Kind::recording}, app), QStringLiteral("Recording app"));
    // Processing yields no text at all, not an empty one.
    EXPECT_EQ(DeskState::windowStageText(Phase{Kind::processing}, app), std::nullopt);

    struct Case {
        Phase phase;
        bool mic;
        double elapsed;
        double width;
        const char* clock;
        const char* button;
        const char* symbol;
        bool enabled;
        bool meter;
    };
    // The width depends on the mic and not on whether the meter shows: with the mic on it is 295
    // in the countdown already, so the control keeps its size when recording starts. The clock
    // cuts off instead of rounding: 0.59 reads 00:00.5, and 61.25 is one minute and 1.25 seconds,
    // read as 01:01.2.
    const Case cases[] = {
        {Phase::countdown(3), false, 0, 218, "In 3s", "Cancel", "xmark", true, false},
        {Phase::countdown(1), true, 0, 295, "In 1s", "Cancel", "xmark", true, false},
        {Phase{Kind::recording}, true, 0, 295, "00:00.0", "Stop", "stop.fill", false, true},
        {Phase{Kind::recording}, false, 0.59, 218, "00:00.5", "Stop", "stop.fill", false, false},
        {Phase{Kind::recording}, false, 61.25, 218, "01:01.2", "Stop", "stop.fill", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        const DeskState::Control control = DeskState::control(c.phase, c.mic, c.elapsed);
        EXPECT_EQ(control.width, c.width);
        EXPECT_EQ(control.clock, QString::fromUtf8(c.clock));
        EXPECT_EQ(control.button, QString::fromUtf8(c.button));
        EXPECT_EQ(control.symbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(control.buttonEnabled, c.enabled);
        EXPECT_EQ(control.meter, c.meter);
    }

    // Centred, 28 above the bottom of the available area.
    EXPECT_EQ(WalkthroughHUD::origin(QRect(0, 0, 1512, 912), 218), QPoint(647, 834));
    // (1512 - 295) / 2 is 608.5 and is cut to 608. The top is 912 - 28 - 50 = 834, with a control
    // 50 high.
    EXPECT_EQ(WalkthroughHUD::origin(QRect(0, 0, 1512, 912), 295), QPoint(608, 834));
    // An area that doesn't start at zero shifts the result: 100 + (1000 - 218) / 2 = 491 and 30 +
    // 700 - 28 - 50 = 652.
    EXPECT_EQ(WalkthroughHUD::origin(QRect(100, 30, 1000, 700), 218), QPoint(491, 652));
}
