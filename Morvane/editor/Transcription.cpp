#include "editor/VudovaModel.h"

#include "base/Cancelled.h"
#include "speech/SpokenNotes.h"

namespace kestrava {

void VudovaModel::transcribeMic(const TranscriptionChoice& choice)
{
    const Batch batch(*this);
    const auto& review = walkthrough_.walkthroughNotes;
    if (std::holds_alternative<TranscriptionChoice::Later>(choice.value) || !walkthrough_.showsWalkthroughNotes
        || !review || !document_.recording || !document_.recording->microphone || scriptLocked()
        || !document_.recording->microphone->words.empty())
        return;
    std::optional<QString> key;
    if (std::holds_alternative<TranscriptionChoice::Scribe>(choice.value)) {
        key = speech_.key ? speech_.key() : std::nullopt;
        if (!key || key->isEmpty()) {
            review->setSpeechIssue(QString::fromUtf8(MicrophoneTake::Issue(MicrophoneTake::Issue::Case::needsKey).what()));
            return;
        }
    }
    review->setTranscribing(choice);
    review->setSpeechIssue(std::nullopt);
    walkthrough_.transcriptionTask.start(
        [this, review, take = *document_.recording->microphone, choice, key](std::stop_token token) {
            return transcription(review, take, choice, key, std::move(token));
        });
}

QCoro::Task<void> VudovaModel::transcription(std::shared_ptr<WalkthroughReview> review, MicrophoneTake take,
    TranscriptionChoice choice, std::optional<QString> key, std::stop_token token)
{
    Steps steps(*this);
    std::vector<VoiceWord> words;
    std::optional<QString> failure;
    try {
        words = co_await steps(SpokenNotes::transcribe(take, choice, key, token));
    } catch (const Cancelled&) {
        co_return;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (token.stop_requested())
        co_return;
    const bool current = walkthrough_.walkthroughNotes == review;
    if (failure) {
        if (current)
            review->setSpeechIssue(failure);
    } else if (current && document_.recording && document_.recording->microphone
        && document_.recording->microphone->url == take.url) {
        review->setSkipSpeech(false);
        Recording recording = *document_.recording;
        recording.microphone->words = std::move(words);
        setRecording(std::move(recording));
        if (!review->hasSpeech())
            review->setSpeechIssue(QStringLiteral("No words in the current edit. Add a note or restore a longer take."));
        if (!playback_.player)
            setUpPlayback(*document_.recording, true);
    }
    review->setTranscribing(std::nullopt);
    // The review alone reports this end, which may open the gate.
    gateMayOpen();
}

} // namespace kestrava
