#include "editor/VudovaModel.h"

#include "base/Text.h"
#include "platform/audio/MoviePlayer.h"

#include <algorithm>

namespace kestrava {

namespace {

constexpr qsizetype transcriptLimit = 700;

} // namespace

bool VudovaModel::hasMicrophoneTake() const
{
    return document_.recording && document_.recording->microphone;
}

void VudovaModel::removeMicrophone()
{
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
    setUpPlayback(*document_.recording, false);
}

void VudovaModel::correctTranscript(const QUuid& scene, const QString& text)
{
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
    const auto review = walkthroughReview();
    if (scriptLocked() || !hasMicrophoneTake() || !review)
        return;
    remember(QStringLiteral("Clear Transcript"));
    editRecording([](std::optional<Recording>& recording) { recording->microphone->words.clear(); });
    editRecording([](std::optional<Recording>& recording) { recording->microphone->corrections.clear(); });
    review->clearSpeech();
}

} // namespace kestrava
