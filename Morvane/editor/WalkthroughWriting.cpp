/*
 * Turns a reviewed walkthrough recording into a written and, on request, voiced video.
 * writeWalkthrough checks that a write may start and gathers its inputs into one WalkthroughWrite.
 * The writing coroutine then asks the AI writer, lays the answer over the document, voices it,
 * refits scene lengths, and adds music and shots. The review and the document are shared with the
 * rest of the model, so the answer is checked against both before it is applied. The
 * revision-active flag raised at the start is lowered either on the failure path or at the end of
 * finishWalkthrough.
 */
#include "editor/VudovaModel.h"

#include "base/Cancelled.h"
#include "base/Text.h"
#include "editor/Direction.h"
#include "speech/VoiceTiming.h"

#include <cmath>

namespace kestrava {

namespace {

constexpr qsizetype promptLength = 180;
// A scene still at its paced length, within this many seconds, goes back to its recorded length.
constexpr double paceTolerance = 0.002;

} // namespace

// True when a microphone was recorded but has no words, and the review holds neither speech nor a
// decision to skip it. writeWalkthrough refuses to run until that is settled.
bool VudovaModel::needsSpeechChoice() const
{
    const auto& review = walkthrough_.walkthroughNotes;
    const auto& recording = document_.recording;
    return walkthrough_.showsWalkthroughNotes && review && recording && recording->microphone
        && recording->microphone->words.empty() && !review->hasSpeech() && !review->skipSpeech();
}

void VudovaModel::writeWalkthrough()
{
    const Batch batch(*this);
    const std::shared_ptr<WalkthroughReview> review = walkthrough_.walkthroughNotes;
    if (!walkthrough_.showsWalkthroughNotes || !review || review->reading() || !review->brief().canWrite()
        || scriptLocked() || !document_.script.capture || !document_.recording || needsSpeechChoice())
        return;
    // A walkthrough is written only by an AI writer.
    const std::optional<PlannerConfig> writer = aiWriter();
    if (!writer)
        return;
    const PlannerConfig& config = *writer;
    pause();

    // The last field, voice, starts false because it depends on hasMic and is worked out just
    // below.
    WalkthroughWrite write{review, review->brief(), document_.script, review->language(), review->film(), config,
        document_.recording->microphone.has_value(), false};
    // A recorded microphone is replaced only if a dub was asked for; without one the automatic
    // voice setting decides.
    const bool wanted = write.hasMic ? review->wantsDub() : voice_.autoVoice;
    write.voice = wanted && voice_.hasVoiceKey && !voice_.voiceID.isEmpty() && !voice_.voiceModel.isEmpty();
    // A dub without a complete voice setup opens the settings and ends before the plan state
    // changes. Without a microphone the same gap just gives a script with no voice.
    if (write.hasMic && review->wantsDub() && !write.voice) {
        setShowVoiceSettings(true);
        return;
    }
    setDirectorIssue(std::nullopt);
    review->setIssue(std::nullopt);
    setPlanState(PlanState::planning());
    setRevisionActive(true);
    ai_.revisionTask.start(
        [this, write = std::move(write)](std::stop_token token) { return writing(write, std::move(token)); });
}

// The write is taken by value, so the coroutine frame owns it and the review reference below stays
// valid across each wait. Up to the failure check this function leaves the document untouched;
// after it, finished work is kept even when a later stage stops.
QCoro::Task<void> VudovaModel::writing(WalkthroughWrite write, std::stop_token token)
{
    Steps steps(*this);
    const std::shared_ptr<WalkthroughReview>& review = write.review;
    DemoScript written;
    std::optional<FilmStyle> style;
    QString description;
    std::optional<QString> visualTicket;
    // Three outcomes: no value is success, an empty string is a silent cancel, and any other text
    // becomes the review's issue.
    std::optional<QString> failure;
    try {
        Direction::Request request{
            write.brief.overview(), write.config, VideoIntent::tour, write.language, true, write.film};
        const VideoDirection direction = co_await steps(Direction::ask(std::move(request), token));
        throwIfCancelled(token);
        // An answer to a project or review that changed meanwhile is not laid over it.
        if (document_.script != write.script || !walkthrough_.showsWalkthroughNotes
            || walkthrough_.walkthroughNotes != review)
            throw Cancelled();
        written = write.brief.script(write.script, direction);
        style = Direction::chooseStyle(
            write.film, direction.filmTemplate, written.steps, write.brief.proofStep(direction), write.hasMic);
        description = direction.description;
        visualTicket = direction.visualTicket;
    } catch (const Cancelled&) {
        failure = QString();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        setPlanState(PlanState::idle());
        if (!token.stop_requested() && !failure->isEmpty())
            review->setIssue(failure);
        setRevisionActive(false);
        co_return;
    }

    // The consent to send frames holds for one video: this one (the captured choice keeps it).
    FilmChoice spent = review->film();
    spent.frameProvider.reset();
    review->setFilm(spent);
    applyWalkthrough(write, written, style, description);
    // A stopped voice stops the write: what is done stays, nothing more is added.
    const bool voiceStopped = co_await steps(voiceWalkthrough(write));
    // Asked again before each later stage, since a stop can arrive during any wait.
    const auto stopped = [&] { return voiceStopped || token.stop_requested(); };

    // Scene lengths follow a generated voice only; with the microphone as narration they stay as
    // they are. The old script is copied first because recut takes it after setScript has replaced
    // it.
    if (!usingMic()) {
        const DemoScript before = document_.script;
        const DemoScript fitted = VoiceTiming::fit(before, currentVoice());
        if (fitted != before) {
            setScript(fitted);
            recut(before, std::nullopt, {});
        }
    }
    try {
        if (!stopped() && !document_.music && review->music()) {
            // The brief is copied out and cleared before the wait, so the request is spent even if
            // scoring is cancelled.
            const MusicBrief brief = *review->music();
            review->setMusic(std::nullopt);
            co_await steps(scoreVideo(brief, token));
        }
        const bool frames = write.film.allowsFrames(write.config.source);
        if (!stopped() && frames)
            co_await steps(finishShots(
                VisualDirector{write.config, visualTicket, write.film.filmTemplate.has_value(), {}}, false, token));
    } catch (const Cancelled&) {
        // The write ends below with what it has.
    }
    finishWalkthrough(stopped(), write.film.allowsFrames(write.config.source));
}

void VudovaModel::applyWalkthrough(const WalkthroughWrite& write, const DemoScript& written,
    const std::optional<FilmStyle>& style, const QString& description)
{
    // Compared before the edits below, which would make the style match by themselves. Voice and
    // music count as changes because they alter the document later, under this same remembered
    // step.
    const bool unchanged = written == document_.script && !write.voice && !write.review->music()
        && document_.settings.film == style;
    if (!unchanged)
        remember(QStringLiteral("Write Walkthrough"));
    editSettings([&](VudovaSettings& settings) { settings.film = style; });
    setVoiceState(VoiceState::idle());
    run_.renderTask.cancel();
    setRenderingCut(false);
    setDraft(std::nullopt);
    setExportState(ExportState::idle());
    setLanguage(write.language);
    setPrompt(text::truncatedToGraphemes(description, promptLength));

    // Scenes an earlier voice stretched go back to their recorded lengths when the microphone speaks again.
    DemoScript adjusted = written;
    bool repaced = false;
    if (write.hasMic && !usingMic()) {
        // Pace data is read here, before the loop further down erases stale clips. Example: a
        // scene stretched from 4 to 5.2 seconds has original 4 and narrated 5.2; a duration of
        // 5.201 is within tolerance and returns to 4, while one set to 6 is kept.
        for (DemoStep& step : adjusted.steps) {
            const auto clip = document_.voice.find(step.id);
            if (clip == document_.voice.end() || !clip->second.pace
                || std::abs(step.duration - clip->second.pace->narrated) > paceTolerance)
                continue;
            step.duration = clip->second.pace->original;
            // A wait action holds its own seconds, which must match the new duration.
            if (StepAction::Wait* wait = step.action.as<StepAction::Wait>())
                wait->seconds = step.duration;
            repaced = true;
        }
    }
    setScript(adjusted);
    // write.script is the right earlier script: writing compared it with the document after its
    // last wait.
    if (repaced)
        recut(write.script, std::nullopt, {});
    editSettings([](VudovaSettings& settings) { settings.captionsEnabled = true; });

    for (const DemoStep& step : document_.script.steps) {
        const auto clip = document_.voice.find(step.id);
        const bool hasClip = clip != document_.voice.end();
        // A clip is stale when its line is gone or reads differently. A narrated step with no clip
        // also counts, so its predecessor is unlinked; the erase then removes nothing.
        const bool stale = hasClip ? !step.narration || clip->second.text != *step.narration : step.narration.has_value();
        if (!stale)
            continue;
        unlinkPredecessor(step.id);
        editVoice([&](VoiceClips& clips) { clips.erase(step.id); });
    }
    if (write.hasMic)
        editSettings([](VudovaSettings& settings) {
            settings.useMicrophone = true;
            settings.voiceEnabled = true;
        });
}

// Returns true only when the awaited voice run was stopped. A failed run is not a stop;
// finishWalkthrough reads that from the voice state.
QCoro::Task<bool> VudovaModel::voiceWalkthrough(const WalkthroughWrite& write)
{
    Steps steps(*this);
    if (!write.voice)
        co_return false;
    editSettings([](VudovaSettings& settings) { settings.voiceEnabled = true; });
    bool stopped = false;
    if (!pendingVoiceSteps().empty()) {
        generateVoice(std::nullopt, true, std::nullopt, false);
        if (voice_.voiceTask.isRunning()) {
            // The run is copied, so the wait and the result belong to this run even if
            // voice_.voiceRun is replaced meanwhile.
            const VoiceRun run = voice_.voiceRun;
            co_await steps(run.ended);
            stopped = *run.stopped;
        }
    } else {
        // No step is waiting for a voice, so the existing clips take over from the microphone and
        // are only paced.
        editSettings([](VudovaSettings& settings) { settings.useMicrophone = false; });
        paceVoice();
    }
    // The microphone stays the narration when no new voice replaced it.
    if (usingMic())
        editSettings([](VudovaSettings& settings) { settings.voiceEnabled = false; });
    co_return stopped;
}

void VudovaModel::finishWalkthrough(bool cancelled, bool framesAllowed)
{
    clearWalkthroughReview();
    setPlanState(PlanState::idle());
    seek(0);
    QString notice;
    // A stop outranks a voice failure, and a director issue replaces either notice when frames
    // were allowed. A stopped write does not start a render.
    if (cancelled)
        notice = usingMic() ? QStringLiteral("Voice stopped. Mic muted. Choose your track in Voice.")
                            : QStringLiteral("Voice stopped. Your script is ready.");
    else if (voice_.voiceState.kind == VoiceState::Kind::failed)
        notice = usingMic() ? QStringLiteral("Mic muted. Retry the voiceover or choose your mic in Voice.")
                            : QStringLiteral("Script added. Retry missing lines in Voice.");
    else
        notice = QStringLiteral("Script added to your recording");
    if (framesAllowed && ai_.directorIssue)
        notice = *ai_.directorIssue;
    setRevisionNotice(notice);
    if (!cancelled)
        renderFirstCut();
    setRevisionActive(false);
}

} // namespace kestrava
