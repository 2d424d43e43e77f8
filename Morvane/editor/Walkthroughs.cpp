/*
 * Opens walkthrough recording sessions and turns each finished take into a new project with its
 * review. A session reports back through onClose, and its take goes through takeWalkthrough, which
 * installs it at once or queues it while the script is locked. Model notifications drain that
 * queue one take at a time, each on a later turn of the event loop. Installing replaces the
 * document first, then starts transcription or label reading in the background, whose results go
 * to the review.
 */
#include "editor/VudovaModel.h"

#include "capture/WalkthroughText.h"

#include <QTimer>

#include <algorithm>

namespace kestrava {

namespace {

// Seconds a take must run before the record command may end it.
constexpr double shortestTake = 0.6;

// The camera template choice of a walkthrough the record command starts.
FilmChoice walkthroughFilm()
{
    FilmChoice film;
    film.goal = FilmGoal::walkthrough;
    return film;
}

// The look of a walkthrough project: default settings that follow the pointer a little closer; a window
// take fits its card and has no browser frame.
VudovaSettings walkthroughSettings(CaptureSource::Kind kind)
{
    VudovaSettings settings;
    settings.followCursor = true;
    settings.autoZoomScale = 1.65;
    settings.frame = kind == CaptureSource::Kind::window ? BrowserFrame::none : BrowserFrame::light;
    if (kind == CaptureSource::Kind::window)
        settings.sizing = FrameSizing::fit;
    return settings;
}

} // namespace

// Does nothing while the script is locked or the export or new video panel is open. The capture
// kind comes from the argument, else from the current script's capture, else it is web.
void VudovaModel::startWalkthrough(const QString& address, std::optional<CaptureSource::Kind> kind,
    std::optional<AspectRatio> aspect, const FilmChoice& film)
{
    const Batch batch(*this);
    if (scriptLocked() || panels_.showExport || panels_.showNewVideo)
        return;
    pause();
    closeTools();
    QString start = address;
    // An empty address falls back to the current page only in live mode and for an http or https
    // script; otherwise it stays empty.
    if (start.isEmpty() && playback_.mode == Mode::live && document_.script.url.scheme().startsWith(u"http"))
        start = page_.urlText;
    auto session = std::make_shared<WalkthroughSession>(start, clock());
    const CaptureSource::Kind source
        = kind.value_or(document_.script.capture ? document_.script.capture->kind : CaptureSource::Kind::web);
    if (session->kind != source)
        session->kind = source;
    if (aspect && session->aspect != *aspect)
        session->aspect = *aspect;
    // The session owns this callback, so it holds the session weakly; a shared pointer here would
    // keep the session alive through itself. The QPointer turns null if the model is destroyed
    // first.
    session->onClose = [model = QPointer(this), weak = std::weak_ptr(session), film](
                           std::optional<WalkthroughEdit> edit) {
        if (model)
            model->walkthroughClosed(weak, std::move(edit), film);
    };
    setWalkthrough(std::move(session));
}

void VudovaModel::walkthroughClosed(
    std::weak_ptr<WalkthroughSession> session, std::optional<WalkthroughEdit> edit, FilmChoice film)
{
    const Batch batch(*this);
    const std::shared_ptr<WalkthroughSession> self = session.lock();
    // A session that is no longer the current one is ignored, so a late close cannot remove its
    // successor.
    if (walkthrough_.walkthrough != self)
        return;
    // The session is inside its own call here: it goes on the next turn of the event loop.
    if (self)
        QTimer::singleShot(0, this, [keep = self] {});
    setWalkthrough(nullptr);
    // Closing without an edit means there is no take to install.
    if (!edit)
        return;
    takeWalkthrough({std::move(*edit), self ? self->transcription : TranscriptionChoice{},
        self ? self->micIssue() : std::nullopt, std::move(film)});
}

// Installs a take that comes with no film choice, so the new review keeps its own.
void VudovaModel::installWalkthrough(
    const WalkthroughEdit& edit, const TranscriptionChoice& transcribe, const std::optional<QString>& issue)
{
    const Batch batch(*this);
    takeWalkthrough({edit, transcribe, issue, std::nullopt});
}

void VudovaModel::takeWalkthrough(WalkthroughTake take)
{
    // installTake reads the capture without checking it, so a take lacking one must end here.
    if (!take.edit.script.capture)
        return;
    // A finished take is never dropped: while another workflow holds the document it waits.
    if (scriptLocked() || !walkthrough_.waitingTakes.empty()) {
        // A take also queues behind earlier ones when the lock is already open, which keeps them
        // in the order they finished.
        walkthrough_.waitingTakes.push_back(std::move(take));
        watchGate();
        return;
    }
    installTake(take);
}

void VudovaModel::watchGate()
{
    // One connection is enough; a second would run gateMayOpen twice for each notification.
    if (!walkthrough_.gateWatch)
        walkthrough_.gateWatch = connect(this, &VudovaModel::notified, this, [this] { gateMayOpen(); });
}

void VudovaModel::gateMayOpen()
{
    // installQueued keeps a burst of notifications from scheduling more than one install.
    if (closed_ || walkthrough_.waitingTakes.empty() || walkthrough_.installQueued || scriptLocked())
        return;
    // Installed on the next turn, once the workflow that opened the gate has finished its writes.
    walkthrough_.installQueued = true;
    QTimer::singleShot(0, this, [this] { installWaitingTake(); });
}

void VudovaModel::installWaitingTake()
{
    const Batch batch(*this);
    // Cleared before the checks, so that if the script was locked again in the meantime, a later
    // notification can schedule another try.
    walkthrough_.installQueued = false;
    if (closed_ || walkthrough_.waitingTakes.empty() || scriptLocked())
        return;
    const WalkthroughTake take = std::move(walkthrough_.waitingTakes.front());
    walkthrough_.waitingTakes.erase(walkthrough_.waitingTakes.begin());
    // With two takes waiting, the first install leaves the watch connected and a later
    // notification brings in the second. Once the queue is empty the handle is reset, so watchGate
    // can connect again.
    if (walkthrough_.waitingTakes.empty()) {
        disconnect(walkthrough_.gateWatch);
        walkthrough_.gateWatch = {};
    }
    installTake(take);
}

// Replaces the whole document with the take. The old state is remembered before anything is
// cleared, and the script is set early because the address, export preset, step statuses and
// review are all read from it.
void VudovaModel::installTake(const WalkthroughTake& take)
{
    const WalkthroughEdit& edit = take.edit;
    remember(QStringLiteral("Record Walkthrough"));

    clearWalkthroughReview();
    pause();
    launch_.previewTask.cancel();
    engine().stopLoading();
    closeTools();
    discardRecording();

    setBeforeEffects({});
    setLastAttempt(std::nullopt);
    setEffectNotice(std::nullopt);
    setVideoNotice(std::nullopt);
    setFileError(std::nullopt);
    setRetryVideo(false);
    setNeedsPageLoad(false);
    // A fresh ID with no file and no saved project makes this a new, unsaved document.
    setDocumentID(QUuid::createUuid());
    setFileURL(std::nullopt);
    setSavedProject(std::nullopt);

    setScript(edit.script);
    setMusic(std::nullopt);
    setUrlText(document_.script.url.toString(QUrl::FullyEncoded));
    VudovaSettings look = walkthroughSettings(edit.script.capture->kind);
    look.useMicrophone = edit.recording.microphone.has_value();
    setRegions(edit.regions);
    setVoice({});
    setPrompt({});
    setRevisionPrompt({});

    setPlanState(PlanState::idle());
    setVoiceState(VoiceState::idle());
    setRunState(RunState::idle());
    setMode(Mode::review);
    setFocusMode(false);
    setTimelineZoom(1);
    setTracksOpen(true);

    ExportSettings output;
    output.preset = ExportSettings::presetFor(document_.script.aspectRatio);
    setExportSettings(output);

    setRecording(edit.recording);
    setSettings(look);
    // The steps were already carried out in the recording, so each one starts as done.
    StepStatuses done;
    for (const DemoStep& step : document_.script.steps)
        done[step.id] = StepStatus::done();
    setStepStatus(std::move(done));
    setUpPlayback(edit.recording, true);
    // Opens a little way in: a 2 second take starts at 0.6 seconds, while a 10 second take would
    // give 3 and is held to 0.65.
    seek(std::min(0.3 * duration(), 0.65));

    auto review = std::make_shared<WalkthroughReview>(*edit.script.capture, edit.cues, document_.language);
    setWalkthroughNotes(review);
    setShowsWalkthroughNotes(true);
    review->setSpeechIssue(take.issue);
    review->setWantsDub(voice_.autoVoice && voice_.hasVoiceKey);
    if (take.film && review->film() != *take.film)
        review->setFilm(*take.film);

    // Words that came with the recording are used directly. A microphone without words is
    // transcribed, unless the take already carries a microphone issue.
    const auto& microphone = document_.recording->microphone;
    if (microphone && !microphone->words.empty())
        review->syncSpeech(document_.recording, document_.script);
    else if (microphone && !take.issue)
        transcribeMic(take.transcribe);

    const bool unread = std::any_of(edit.cues.begin(), edit.cues.end(),
        [](const WalkthroughCue& cue) { return cue.readFromImage && cue.label.isEmpty(); });
    if (unread) {
        // Set before the task starts, because writeWalkthrough refuses to run while the review is
        // reading; readLabels lowers it again.
        review->setReading(true);
        walkthrough_.recognition.start([this, edit, review](std::stop_token token) {
            return readLabels(edit, review, std::move(token));
        });
    }
}

QCoro::Task<void> VudovaModel::readLabels(
    WalkthroughEdit edit, std::shared_ptr<WalkthroughReview> review, std::stop_token token)
{
    Steps steps(*this);
    const std::vector<WalkthroughCue> read = co_await steps(WalkthroughText::read(edit.cues, edit.recording, token));
    if (token.stop_requested() || walkthrough_.walkthroughNotes != review)
        co_return;
    // Fetched again after the wait, so changes made to the cues during reading are kept.
    std::vector<WalkthroughCue> cues = review->cues();
    for (const WalkthroughCue& found : read) {
        const auto cue
            = std::find_if(cues.begin(), cues.end(), [&](const WalkthroughCue& c) { return c.id == found.id; });
        // Fills only labels that are still empty and untouched. A label the user cleared on
        // purpose is empty but touched, so it stays empty.
        if (cue == cues.end() || !cue->label.isEmpty() || review->touched().contains(cue->id))
            continue;
        cue->label = found.label;
    }
    review->setCues(cues);
    review->setReading(false);
}

// One command opens a session, starts recording when it is ready, and stops a running take. In
// other phases it does nothing.
void VudovaModel::recordCommand()
{
    const Batch batch(*this);
    const auto& session = walkthrough_.walkthrough;
    if (!session) {
        startWalkthrough({}, std::nullopt, std::nullopt, walkthroughFilm());
        return;
    }
    switch (session->phase().kind) {
    case WalkthroughSession::Phase::Kind::ready:
        session->recordWeb();
        break;
    case WalkthroughSession::Phase::Kind::recording:
        // At 0.4 seconds the command is ignored and the take runs on; from 0.6 seconds it stops.
        if (session->elapsed() >= shortestTake)
            session->stop();
        break;
    default:
        break;
    }
}

// Tells whether recordCommand is available now. With no session it tests the same conditions as
// startWalkthrough; a ready session also needs its page loaded.
bool VudovaModel::canRecordCommand() const
{
    if (const auto& session = walkthrough_.walkthrough) {
        switch (session->phase().kind) {
        case WalkthroughSession::Phase::Kind::ready:
            return session->pageState().kind == PageLoadState::Kind::loaded;
        case WalkthroughSession::Phase::Kind::recording:
            return session->elapsed() >= shortestTake;
        default:
            return false;
        }
    }
    return !scriptLocked() && !panels_.showExport && !panels_.showNewVideo;
}

} // namespace kestrava
