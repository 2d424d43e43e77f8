/*
 * Turns the model's state into the flags and wordings that the transport bar shows. Input::of()
 * reads the model into plain values and the constructor works on those alone, so its rules can be
 * tried out without a model.
 */
#include "panels/timeline/TransportState.h"

#include "editor/VudovaModel.h"
#include "shell/kit/Shortcuts.h"

namespace kestrava {

TransportState::Input TransportState::Input::of(const VudovaModel& model)
{
    Input in;
    in.creating = model.progressLabel().has_value();
    in.running = model.isRunning();
    in.hasSteps = !model.script().steps.empty();
    in.locked = model.scriptLocked();
    in.addressChanged = model.addressChanged();
    in.hasCapture = model.script().capture.has_value();
    in.hasRecording = model.recording().has_value();
    in.canSplit = model.canSplit();
    in.generatingVoice = model.isGeneratingVoice();
    in.musicOperation = model.musicOperation().has_value();
    in.showMusic = model.showMusic();
    in.revisionActive = model.revisionActive();
    in.musicIssue = model.musicIssue().has_value();
    in.tracksOpen = model.tracksOpen();
    return in;
}

TransportState::TransportState(const Input& in)
{
    // Making a video wins over a recording run: if both hold, the slot offers to cancel the video.
    slot = in.creating ? Slot::cancelVideo : in.running ? Slot::stopRecording : Slot::record;
    recordEnabled = !in.addressChanged && !in.locked && in.hasSteps;
    showsSplit = slot == Slot::record && in.hasRecording;
    splitEnabled = in.canSplit;
    playbackEnabled = !in.locked && in.hasSteps;
    // A locked script still leaves the cluster usable during voice generation, or during a music
    // operation whose panel is closed.
    statusEnabled = !in.locked || in.generatingVoice || (in.musicOperation && !in.showMusic);
    showsMusicProgress = in.musicOperation && !in.showMusic && !in.creating && !in.revisionActive;
    // Needs showsMusicProgress from the line above. With an operation, an issue and the panel
    // closed, the progress hides the problem; if a video is being made, the progress is off and
    // the problem shows instead.
    showsMusicProblem = !showsMusicProgress && in.musicIssue && !in.showMusic && !in.generatingVoice;
    showsZoom = in.tracksOpen;
}

TransportState::Record TransportState::record(bool hasCapture)
{
    if (hasCapture)
        return {QStringLiteral("record.circle"), QStringLiteral("New take"),
            Shortcuts::help(QStringLiteral("Record another walkthrough"), Shortcut::runScenes)};
    return {QStringLiteral("play.rectangle"), QStringLiteral("Run scenes"),
        Shortcuts::help(QStringLiteral("Run the scenes and capture a fresh take"), Shortcut::runScenes)};
}

QString TransportState::splitHelp(bool canSplit)
{
    if (canSplit)
        return Shortcuts::help(QStringLiteral("Split at playhead"), Shortcut::split);
    return QStringLiteral("Leave at least half a second on both sides to split");
}

} // namespace kestrava
