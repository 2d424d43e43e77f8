/*
 * Switches a recorded project between its microphone take and its voice clips, and corrects or
 * drops that take and its transcript. The public edits open a Batch, leave early when the script
 * is locked or there is no microphone take, and call remember before they change the document.
 * Changing the voice can also change scene lengths, so it may replace the script and recut the
 * recording. The walkthrough review holds its own view of the speech and is updated alongside the
 * document.
 */
#include "editor/VudovaModel.h"

#include "base/AppInfo.h"
#include "base/Text.h"
#include "platform/audio/MoviePlayer.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// A scene still has the length pacing gave it (or took from it) when it is this close.
constexpr double paceTolerance = 0.002;
constexpr qsizetype transcriptLimit = 700;

} // namespace

bool VudovaModel::hasMicrophoneTake() const
{
    return document_.recording && document_.recording->microphone;
}

bool VudovaModel::hasTranscript() const
{
    return hasMicrophoneTake() && !document_.recording->microphone->words.empty();
}

void VudovaModel::chooseMicrophone(bool microphone)
{
    const Batch batch(*this);
    if (scriptLocked() || !hasMicrophoneTake())
        return;
    // With no voice clips there is nothing to switch to, so the microphone stays chosen.
    if (!microphone && currentVoice().empty())
        return;
    // Both must match: choosing the current track again while the voice is off still goes on and
    // turns the voice on.
    if (document_.settings.useMicrophone == microphone && document_.settings.voiceEnabled)
        return;
    remember(QStringLiteral("Change Voice Track"));
    pause();

    DemoScript adjusted = document_.script;
    bool retimed = false;
    for (DemoStep& step : adjusted.steps) {
        const auto clip = document_.voice.find(step.id);
        if (clip == document_.voice.end() || !clip->second.pace)
            continue;
        const VoiceClip::Pace& pace = *clip->second.pace;
        // Pace holds two lengths for a scene. With 4.0 original and 5.5 narrated, going to the
        // microphone expects 5.5 and sets 4.0; going back does the reverse.
        const double from = microphone ? pace.narrated : pace.original;
        const double to = microphone ? pace.original : pace.narrated;
        // A scene changed to 6.0 since then is more than the tolerance away from 5.5 and keeps its
        // length.
        if (std::abs(step.duration - from) > paceTolerance || step.duration == to)
            continue;
        step.duration = to;
        // A Wait action carries its own seconds, which must stay equal to the step's duration.
        if (auto* wait = std::get_if<StepAction::Wait>(&step.action.value))
            wait->seconds = to;
        retimed = true;
    }
    if (retimed) {
        // Copied before setScript replaces it, because recut takes the script the recording was
        // cut to until now.
        const DemoScript previous = document_.script;
        setScript(std::move(adjusted));
        recut(previous, panels_.selectedStepID, {});
    }

    VudovaSettings settings = document_.settings;
    settings.useMicrophone = microphone;
    settings.voiceEnabled = true;
    setSettings(settings);
    if (playback_.player)
        playback_.player->setMuted(AppInfo::isolatedSession() || !microphone);
    if (const auto& review = walkthrough_.walkthroughNotes; review && review->wantsDub() == microphone)
        review->setWantsDub(!microphone);
    setDraft(std::nullopt);
    setExportState(ExportState::idle());
}

void VudovaModel::removeMicrophone()
{
    const Batch batch(*this);
    if (scriptLocked() || !hasMicrophoneTake())
        return;
    remember(QStringLiteral("Remove Microphone Recording"));
    pause();
    if (playback_.player)
        playback_.player->setMuted(true);
    if (const auto& review = walkthrough_.walkthroughNotes)
        review->clearSpeech();
    VudovaSettings settings = document_.settings;
    settings.useMicrophone = false;
    setSettings(settings);
    editRecording([](std::optional<Recording>& recording) { recording->microphone.reset(); });
    setDraft(std::nullopt);
    setExportState(ExportState::idle());
    // Only the microphone part was reset, so the recording is still there to dereference.
    setUpPlayback(*document_.recording, false);
}

void VudovaModel::correctTranscript(const QUuid& scene, const QString& text)
{
    const Batch batch(*this);
    const QString typed = text::truncatedToGraphemes(text, transcriptLimit);
    const auto review = walkthroughReview();
    if (scriptLocked() || !hasMicrophoneTake() || !review)
        return;
    const auto& cues = review->cues();
    const auto cue = std::find_if(cues.begin(), cues.end(), [&](const WalkthroughCue& candidate) { return candidate.id == scene; });
    if (cue == cues.end() || cue->spoken == typed)
        return;
    remember(QStringLiteral("Edit Transcript"), QStringLiteral("transcript") + scene.toString(QUuid::WithoutBraces).toUpper());
    editRecording([&](std::optional<Recording>& recording) { recording->microphone->corrections[scene] = typed; });
}

void VudovaModel::clearTranscript()
{
    const Batch batch(*this);
    const auto review = walkthroughReview();
    if (scriptLocked() || !hasMicrophoneTake() || !review)
        return;
    remember(QStringLiteral("Clear Transcript"));
    editRecording([](std::optional<Recording>& recording) { recording->microphone->words.clear(); });
    // Corrections are stored apart from the words, so clearing the words alone would leave them
    // behind.
    editRecording([](std::optional<Recording>& recording) { recording->microphone->corrections.clear(); });
    review->clearSpeech();
}

} // namespace kestrava
