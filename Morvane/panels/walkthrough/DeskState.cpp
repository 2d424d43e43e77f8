/*
 * Turns a session's phase and a few readings into plain values for the desk's widgets to show. The
 * functions are static and keep nothing between calls, so the caller asks again whenever the
 * phase, the elapsed time or the page changes. The toolbar and the floating control share one
 * shortest take, so their stop buttons become usable at the same moment.
 */
#include "panels/walkthrough/DeskState.h"

#include "capture/RecordingRun.h"
#include "shell/kit/Format.h"
#include "shell/kit/Wording.h"

#include <algorithm>

namespace kestrava {

namespace {

using Kind = DeskState::Phase::Kind;

// Seconds a take runs before it may be stopped.
constexpr double shortestTake = 0.6;

} // namespace

// A microphone that is off decides first, and the transcription choice is then ignored. With it
// on, whatever is neither Later nor Scribe gets the note about transcribing on this Mac.
QString DeskState::captureNote(CaptureSource::Kind kind, bool micEnabled, const TranscriptionChoice& transcription)
{
    QString note;
    if (!micEnabled) {
        note = kind == CaptureSource::Kind::web
            ? QStringLiteral("Set up the page before recording. You can choose scene direction after the take.")
            : QStringLiteral("Only the selected window is recorded. System audio stays off.");
    } else if (std::holds_alternative<TranscriptionChoice::Later>(transcription.value)) {
        note = QStringLiteral("Mic audio stays on this Mac. You can transcribe it later. System audio stays off.");
    } else if (std::holds_alternative<TranscriptionChoice::Scribe>(transcription.value)) {
        note = QStringLiteral(
            "After you stop, only mic audio goes to ElevenLabs for transcription. Uses ElevenLabs credits.");
    } else {
        note = QStringLiteral("Transcribed on this Mac. Review the words before sending notes to AI.");
    }
    return Wording::adapt(note);
}

// Waiting for microphone access takes precedence over the kind of source.
QString DeskState::primaryLabel(CaptureSource::Kind kind, bool authorizing)
{
    if (authorizing)
        return QStringLiteral("Allow mic access");
    return kind == CaptureSource::Kind::window ? QStringLiteral("Choose window") : QStringLiteral("Open website");
}

// Starts from a Cancel button and no trailing item, and each phase changes only what differs.
// Start needs a loaded page and Stop needs 0.6 seconds, so 0.5 leaves it disabled. Processing
// clears the quiet label, which removes that button.
DeskState::Toolbar DeskState::toolbar(const Phase& phase, bool micEnabled, double elapsed, const PageLoadState& page)
{
    Toolbar bar;
    bar.quiet = QStringLiteral("Cancel");
    switch (phase.kind) {
    case Kind::setup:
    case Kind::countdown:
        break;
    case Kind::picking:
    case Kind::loading:
        bar.trailing = Toolbar::Trailing::progress;
        break;
    case Kind::ready:
        bar.trailing = Toolbar::Trailing::start;
        bar.trailingEnabled = page.kind == PageLoadState::Kind::loaded;
        bar.hint = micEnabled ? QStringLiteral("Speak after the countdown. Your mic will be on.")
                              : QStringLiteral("Get the page ready before you start.");
        break;
    case Kind::recording:
        bar.recordingIndicator = true;
        bar.quiet = QStringLiteral("Discard…");
        bar.quietDiscards = true;
        bar.trailing = Toolbar::Trailing::stop;
        bar.trailingEnabled = elapsed >= shortestTake;
        bar.meter = micEnabled;
        break;
    case Kind::processing:
        bar.quiet.clear();
        bar.trailing = Toolbar::Trailing::building;
        break;
    }
    return bar;
}

DeskState::PageFrame DeskState::pageFrame(QSizeF area, AspectRatio aspect)
{
    const QSizeF viewport = RecordingRun::viewport(aspect);
    // The smaller ratio makes the whole viewport fit: a 1280 × 720 viewport in a 640 × 720 area
    // gives 0.5 and 1, so the frame is 640 × 360. The lower bound turns a negative area into an
    // empty frame.
    const double scale = std::max(0.0, std::min(area.width() / viewport.width(), area.height() / viewport.height()));
    return {scale, viewport * scale};
}

bool DeskState::pageInteractive(const Phase& phase)
{
    return phase.kind == Kind::ready || phase.kind == Kind::recording;
}

std::optional<QString> DeskState::windowStageText(const Phase& phase, const QString& title)
{
    switch (phase.kind) {
    case Kind::picking:
        return Wording::adapt(QStringLiteral("Choose a window in the macOS picker"));
    case Kind::countdown:
        return QStringLiteral("Recording starts in ") + QString::number(phase.count);
    case Kind::recording:
        return QStringLiteral("Recording ") + title;
    default:
        return std::nullopt;
    }
}

DeskState::Control DeskState::control(const Phase& phase, bool micEnabled, double elapsed)
{
    Control control;
    // The width depends on the microphone alone, not on the phase, so the control keeps its size
    // when the countdown turns into the recording and the meter appears.
    control.width = micEnabled ? 295 : 218;
    const bool recording = phase.kind == Kind::recording;
    control.clock = phase.kind == Kind::countdown
        ? QStringLiteral("In ") + QString::number(phase.count) + QLatin1Char('s')
        : Format::timecode(elapsed);
    control.button = recording ? QStringLiteral("Stop") : QStringLiteral("Cancel");
    control.symbol = recording ? QStringLiteral("stop.fill") : QStringLiteral("xmark");
    // Cancel can be pressed at once; only Stop waits for the shortest take.
    control.buttonEnabled = !recording || elapsed >= shortestTake;
    control.meter = recording && micEnabled;
    return control;
}

} // namespace kestrava
