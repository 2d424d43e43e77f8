/*
 * Implements undo with whole snapshots instead of reversed edits. captureRevision copies the
 * document and some editor state, remember files such a copy under an edit's name, and restore
 * puts one back. Undo, redo and the rollback of a failed capture all go through restore. An edit
 * calls remember before its first change, or else passes in a snapshot taken earlier.
 */
#include "editor/VudovaModel.h"

namespace kestrava {

namespace {

// Measured from the previous edit, not the first: edits with one key at 0, 0.5 and 1.0 share an
// undo step, since each gap is below 0.6.
constexpr double mergeWindow = 0.6;

// Compares ids and their order alone, so steps whose other values differ still count as the same.
bool sameSteps(const DemoScript& a, const DemoScript& b)
{
    return std::equal(a.steps.begin(), a.steps.end(), b.steps.begin(), b.steps.end(),
        [](const DemoStep& x, const DemoStep& y) { return x.id == y.id; });
}

} // namespace

VudovaModel::Revision VudovaModel::captureRevision() const
{
    Revision revision;
    revision.script = document_.script;
    revision.prompt = document_.prompt;
    revision.regions = document_.regions;
    revision.clips = document_.voice;
    revision.music = document_.music;
    revision.recording = document_.recording;
    revision.draft = run_.draft;
    revision.position = playback_.playhead;
    revision.status = document_.stepStatus;
    revision.mode = playback_.mode;
    revision.settings = document_.settings;
    revision.output = document_.exportSettings;
    revision.documentID = file_.documentID;
    revision.fileURL = file_.fileURL;
    revision.savedProject = file_.savedProject;
    revision.intent = document_.intent;
    revision.language = document_.language;
    revision.needsPageLoad = page_.needsPageLoad;
    revision.voiceIssue = voice_.voiceState;
    revision.videoNotice = ai_.videoNotice;
    if (const auto& review = walkthrough_.walkthroughNotes)
        revision.notes = review->draft(walkthrough_.showsWalkthroughNotes);
    return revision;
}

void VudovaModel::remember(const QString& name, const std::optional<QString>& group, std::optional<Revision> undoingTo)
{
    const Batch batch(*this);
    setRevisionNotice(std::nullopt);
    const double now = clock().now();
    UndoHistory& history = undo_.history;
    const auto& last = undo_.lastEdit;
    // After an undo there is something to redo, so the next edit gets its own step even with the
    // same key and within the window.
    const bool merges = group && last && last->key == *group && now - last->time < mergeWindow && history.canUndo()
        && !history.canRedo();
    if (!merges)
        history.add({name, undoingTo ? std::move(*undoingTo) : captureRevision()});
    // An edit without a group clears the key, so a grouped edit after it starts a new step.
    undo_.lastEdit = group ? std::optional(LastEdit{*group, now}) : std::nullopt;
}

void VudovaModel::restore(const Revision& revision)
{
    const Batch batch(*this);
    pause();
    clearWalkthroughReview();
    // This and keepPlayback compare the outgoing document with the revision, so both must be
    // settled before the setters below overwrite it.
    const bool sameAddress = document_.script.url == revision.script.url;
    // With the same media and step order the player stays, so undoing a change of settings doesn't
    // set playback up again.
    const bool keepPlayback = revision.recording && document_.recording
        && document_.recording->usesMedia(*revision.recording) && playback_.player
        && sameSteps(document_.script, revision.script);
    setFramingRegionID(std::nullopt);
    setEditingStepID(std::nullopt);
    if (keepPlayback) {
        run_.renderTask.cancel();
        setRenderingCut(false);
        setExportState(ExportState::idle());
    } else {
        // Has to come before the setters: it also switches to live mode and turns the microphone
        // setting off, which the revision's own values then replace.
        discardRecording();
    }
    editBeforeEffects([](EffectBackups& backups) { backups.clear(); });
    setEffectNotice(std::nullopt);
    setRetryVideo(false);
    setVideoNotice(revision.videoNotice);
    setScript(revision.script);
    if (revision.notes && document_.script.capture) {
        setWalkthroughNotes(std::make_shared<WalkthroughReview>(*revision.notes));
        setShowsWalkthroughNotes(revision.notes->visible);
    }
    setUrlText(document_.script.url.toString(QUrl::FullyEncoded));
    setPrompt(revision.prompt);
    setRegions(revision.regions);
    setVoice(revision.clips);
    setMusic(revision.music);
    setRecording(revision.recording);
    setDraft(revision.draft);
    setStepStatus(revision.status);
    setSettings(revision.settings);
    setExportSettings(revision.output);
    // Within one document the file location and saved project stay as they are, so undoing past a
    // save doesn't bring back the older ones.
    if (file_.documentID != revision.documentID) {
        setDocumentID(revision.documentID);
        setFileURL(revision.fileURL);
        setSavedProject(revision.savedProject);
    }
    setIntent(revision.intent);
    setLanguage(revision.language);
    setNeedsPageLoad(revision.needsPageLoad);
    setRunState(RunState::idle());
    setPlanState(PlanState::idle());
    // A voice being made when the step was recorded has no task behind it any more.
    setVoiceState(revision.voiceIssue.kind == VoiceState::Kind::generating ? VoiceState::idle() : revision.voiceIssue);
    setMode(revision.mode);
    if (document_.recording && !keepPlayback)
        setUpPlayback(*document_.recording, true);
    seek(revision.position);
    setSelectedStepID(document_.script.stepID(playback_.playhead));
    if (!sameAddress && !page_.needsPageLoad && !document_.script.capture)
        loadProjectWebsite();
}

void VudovaModel::rollbackCapture()
{
    const Batch batch(*this);
    if (!undo_.beforeCapture)
        return;
    // Moved into a local first, because clearing beforeCapture would otherwise destroy the
    // revision that restore reads.
    const Revision revision = std::move(*undo_.beforeCapture);
    setBeforeCapture(std::nullopt);
    restore(revision);
}

void VudovaModel::performHistory(bool redo)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    // The state being left is recorded before restore overwrites it. Without a group this also
    // clears the last edit, so later typing can't merge into a step from before the undo.
    const auto perform = [this](UndoHistory::Step& step) {
        remember(step.name);
        restore(step.revision);
    };
    if (redo)
        undo_.history.redo(perform);
    else
        undo_.history.undo(perform);
}

} // namespace kestrava
