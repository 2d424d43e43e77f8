/*
 * Turns a website address into a recorded video. makeVideo() validates the address, saves a
 * revision to return to, resets the project and starts creation(), which loads and reads the page,
 * installs a storyboard, adds voice and music, and begins the recording. The progress label keeps
 * scriptLocked() true until just before recording. Errors and cancellation both end in
 * creationFailed(), which rolls the project back.
 */
#include "editor/VudovaModel.h"

#include "base/Cancelled.h"
#include "base/Text.h"
#include "capture/AutomationEngine.h"
#include "capture/EngineError.h"
#include "model/PlannerNames.h"
#include "model/ProjectSetup.h"
#include "model/UserError.h"

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

// The most of a written direction's description that becomes the prompt.
constexpr qsizetype promptLength = 180;

const QString pageChanged = u"The page changed while writing. Check the URL and retry."_s;

} // namespace

// An empty token counts as signed out, the same as no token.
bool VudovaModel::signedIn() const
{
    const std::optional<QString> token = license().token();
    return token && !token->isEmpty();
}

// Applies to the hosted planner alone; a missing key for another planner is not reported here.
bool VudovaModel::needsSignIn() const
{
    return ai_.plannerSource == PlannerSource::kestrava && !signedIn();
}

QString VudovaModel::creationHint() const
{
    if (ai_.plannerSource == PlannerSource::builtIn)
        return u"Built-in uses page headings on this computer."_s;
    if (needsSignIn())
        return u"Sign in to Kestrava for an AI script. Until then page headings are used."_s;
    return PlannerNames::title(ai_.plannerSource) + u" sends selected page text to the AI provider."_s;
}

// Replaces the steps before the style is chosen and scriptChanged() runs, so both work from the
// new storyboard. The playhead and selection come last, since the old ones referred to steps that
// are gone.
void VudovaModel::installStoryboard(const Direction::Written& written, const FilmChoice& film)
{
    const Batch batch(*this);
    const std::vector<DemoStep>& steps = written.storyboard.steps;
    editScript([&](DemoScript& script) { script.steps = steps; });
    // The result may be empty, which leaves the video without a film style.
    const std::optional<FilmStyle> style = Direction::chooseStyle(
        film, written.direction.filmTemplate, steps, written.storyboard.proofStep, false);
    editSettings([&](VudovaSettings& settings) { settings.film = style; });
    // Cutting by graphemes keeps an accented letter or a joined emoji whole at the limit.
    setPrompt(text::truncatedToGraphemes(written.direction.description, promptLength));
    scriptChanged();
    setPlayhead(0);
    setSelectedStepID(steps.empty() ? std::nullopt : std::optional(steps.front().id));
}

// Does nothing while the script is locked, and a bad address changes no more than the plan state.
// Without a direction or language the current one stays; without a music brief no music is
// composed.
void VudovaModel::makeVideo(AspectRatio aspect, std::optional<VideoIntent> direction,
    std::optional<VideoLanguage> language, std::optional<MusicBrief> music, FilmChoice film)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    ProjectSetup setup;
    setup.source = ProjectSetup::Source::website;
    setup.address = page_.urlText;
    const std::optional<QUrl> url = setup.website();
    if (!url) {
        setPlanState(PlanState::failed(u"Enter an HTTP or HTTPS address, or a localhost URL."_s));
        return;
    }
    // Planner, sign-in state and film are fixed here, so changes made while the page loads do not
    // reach this request. The film is copied, as it is needed again below.
    CreationRequest request{*url, plannerConfig(), needsSignIn(), film, std::move(music)};
    setLastAttempt(std::nullopt);
    pause();
    launch_.previewTask.cancel();
    setEditingStepID(std::nullopt);

    const DemoScript& script = document_.script;
    // A project with the same address, no recording, no file and at most one step has nothing
    // worth restoring. With two steps, or with a file, its revision is kept.
    const bool blank = *url == script.url && !document_.recording && script.steps.size() < 2 && !file_.fileURL;
    // Must come before the resets below, which wipe the state being captured.
    setBeforeCapture(blank ? std::nullopt : std::optional(captureRevision()));
    // A new ID and no file URL detach the video from the file the previous project was saved in.
    setDocumentID(QUuid::createUuid());
    setFileURL(std::nullopt);
    setSavedProject(std::nullopt);
    setMusic(std::nullopt);
    if (direction)
        setIntent(*direction);
    if (language)
        setLanguage(*language);
    setNeedsPageLoad(false);
    setRevisionPrompt({});
    clearWalkthroughReview();

    // The script came from a window capture, so its frame, cursor and sizing choices are put back
    // to ones for a web page.
    if (document_.script.capture) {
        editScript([](DemoScript& edited) { edited.capture.reset(); });
        editSettings([](VudovaSettings& settings) { settings.frame = BrowserFrame::light; });
        editSettings([](VudovaSettings& settings) { settings.followCursor = false; });
        editSettings([](VudovaSettings& settings) { settings.sizing = FrameSizing::follow; });
    }
    editSettings([](VudovaSettings& settings) { settings.voiceEnabled = true; });
    editSettings([](VudovaSettings& settings) { settings.watermark = false; });
    editSettings([](VudovaSettings& settings) { settings.captionsEnabled = true; });
    editSettings([](VudovaSettings& settings) { settings.zoomEnabled = true; });
    editSettings([](VudovaSettings& settings) { settings.film.reset(); });
    setDirectorIssue(std::nullopt);
    setLaunchFilm(film);
    // Clears the provider in the stored launch choice; the request's own copy still has it.
    editLaunchFilm([](FilmChoice& launch) { launch.frameProvider.reset(); });
    // Uses the encoding addressChanged() compares with, so the address does not count as edited
    // once the script has the same URL.
    setUrlText(url->toString(QUrl::FullyEncoded));

    editScript([&](DemoScript& edited) { edited.url = *url; });
    editExportSettings([&](ExportSettings& settings) { settings.preset = ExportSettings::presetFor(aspect); });
    editScript([&](DemoScript& edited) { edited.aspectRatio = aspect; });
    editScript([](DemoScript& edited) { edited.steps.clear(); });
    setPlayhead(0);
    setPrompt({});
    scriptChanged();
    setPlanState(PlanState::idle());
    setVoiceState(VoiceState::idle());
    setVideoNotice(std::nullopt);
    setRetryVideo(false);
    setOverview(std::nullopt);
    // From here scriptLocked() is true, which turns away a second makeVideo() until creation()
    // clears the label.
    setProgressLabel(u"Reading website…"_s);
    ai_.creationTask.start(
        [this, request = std::move(request)](std::stop_token token) { return creation(request, token); });
}

void VudovaModel::makeVideo()
{
    const Batch batch(*this);
    makeVideo(document_.script.aspectRatio, std::nullopt, std::nullopt, std::nullopt, launch_.launchFilm);
}

// creationFailed() sets the flag when there was no earlier project to return to; otherwise the
// page is simply loaded again.
void VudovaModel::tryAgain()
{
    if (retryVideo())
        makeVideo();
    else
        loadPage();
}

// Stops whatever part of a creation is under way. The recording run and the revision are cancelled
// only while shots are being directed, so a run started for another reason goes on.
void VudovaModel::cancelCreation()
{
    const Batch batch(*this);
    if (ai_.directingShots) {
        run_.runTask.cancel();
        ai_.revisionTask.cancel();
    }
    ai_.creationTask.cancel();
    music_.musicTask.cancel();
    if (page_.loadState.kind == PageLoadState::Kind::loading) {
        if (AutomationEngine* browser = engine().automation())
            browser->webView().stop();
    }
    voice_.voiceTask.cancel();
    // A plan or an effects request keeps the gate closed until it is stopped: open it now.
    if (ai_.planTask.isRunning()) {
        ai_.planTask.cancel();
        const PlanState::Kind kind = ai_.planState.kind;
        // A stopped effects request leaves the plan state alone, so it is reset here. Other kinds,
        // such as a failure message, stay.
        if (kind == PlanState::Kind::planning || kind == PlanState::Kind::editingEffects)
            setPlanState(PlanState::idle());
    }
}

// Throws when the browser is gone, has moved to another address or is no longer loaded, so a
// script is not recorded against a page it was not written for.
void VudovaModel::checkPage(const QUrl& readAddress) const
{
    const AutomationEngine* browser = services_.engine->automation();
    const QUrl now = browser ? browser->webView().url() : QUrl();
    if (now != readAddress || page_.loadState.kind != PageLoadState::Kind::loaded)
        throw EngineError::actionFailed(pageChanged);
}

QCoro::Task<void> VudovaModel::creation(CreationRequest request, std::stop_token token)
{
    Steps steps(*this);
    try {
        co_await steps(engine().load(request.address, token));
        AutomationEngine& browser = engine().reader();
        PageOverview reading = co_await steps(browser.overview(token));
        throwIfCancelled(token);
        setOverview(reading);
        // Taken from the browser and not from the request: after a redirect the two differ, and
        // checkPage() must compare with the page that was read.
        const QUrl readAddress = browser.webView().url();
        setPrompt(reading.summary.isEmpty() ? reading.title : reading.summary);
        const bool local = request.planner.source == PlannerSource::builtIn || request.needsSignIn;
        setProgressLabel(local ? u"Choosing sections…"_s : u"Writing your script…"_s);

        Direction::Request ask{reading, request.planner, document_.intent, document_.language, false, request.film};
        const Direction::Written written = co_await steps(Direction::write(std::move(ask), request.needsSignIn, token));
        // makeVideo() cleared the notice, so one present below comes from this writing and skips
        // the voice-over.
        if (written.notice)
            setVideoNotice(written.notice);
        installStoryboard(written, request.film);
        // A page-heading script and the built-in writer go without a voice-over.
        if (request.planner.source != PlannerSource::builtIn && !ai_.videoNotice)
            co_await steps(narrateIfReady(token));
        throwIfCancelled(token);
        checkPage(readAddress);
        // A music failure is the music issue's; the video goes on without it.
        if (request.music) {
            setProgressLabel(u"Composing music…"_s);
            co_await steps(scoreVideo(*request.music, token));
            throwIfCancelled(token);
            checkPage(readAddress);
        }

        // The label must go before the recording is started, because it holds the script lock.
        setProgressLabel(std::nullopt);
        setOverview(std::nullopt);
        std::optional<VisualDirector> director;
        if (written.framesAllowed)
            director = VisualDirector{request.planner, written.direction.visualTicket, request.film.filmTemplate.has_value(), {}};
        beginRecording(true, std::move(director));
        // The recording starter refuses silently; a creation that cannot record has failed.
        if (run_.runState.kind != RunState::Kind::running)
            throw UserError(u"The recording could not start. Check the URL and retry."_s);
    } catch (...) {
        // Cancellation arrives here too; the flag tells it apart from a real failure.
        creationFailed(request, std::current_exception(), token.stop_requested());
    }
}

void VudovaModel::creationFailed(const CreationRequest& request, const std::exception_ptr& error, bool cancelled)
{
    setProgressLabel(std::nullopt);
    setOverview(std::nullopt);
    // Read before the rollback, so the choices below rest on the state at the time of failure.
    const bool hadRevision = undo_.beforeCapture.has_value();
    rollbackCapture();
    // The project is restored for a cancelled request as well, but no error is shown.
    if (cancelled)
        return;
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return;
    } catch (const std::exception& failure) {
        message = QString::fromUtf8(failure.what());
    }
    // With no earlier project, trying again repeats the creation. With one, the restored project
    // is kept and the failed address is remembered as the last attempt.
    setRetryVideo(!hadRevision);
    setPlanState(PlanState::failed(message));
    if (hadRevision)
        setLastAttempt(request.address.toString(QUrl::FullyEncoded));
}

} // namespace kestrava
