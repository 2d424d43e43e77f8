/*
 * Turns facts handed in by the caller into the titles and texts of the review. The functions are
 * static and keep no state between calls. Most are ladders of early returns, so the order of the
 * tests is the order of precedence: the first fact that holds hides those below it. Moving a test
 * changes what the user reads whenever two facts hold at once.
 */
#include "panels/walkthrough/ReviewState.h"

#include "model/PlannerNames.h"
#include "shell/kit/Wording.h"

namespace kestrava {

// A voice named "Anna - warm" gives "Anna": the name is cut at the hyphens and the first piece
// loses its outer blanks. An ID that is not in the list keeps the service's name as the title.
QString ReviewState::voiceTitle(bool hasVoiceKey, const QString& voiceID, const Voices& voices)
{
    if (!hasVoiceKey)
        return QStringLiteral("Connect ElevenLabs");
    if (voiceID.isEmpty())
        return QStringLiteral("Choose voice");
    QString name = QStringLiteral("ElevenLabs");
    for (const Voice& voice : voices) {
        if (voice.id == voiceID) {
            name = voice.name;
            break;
        }
    }
    // Empty pieces are skipped, so "-Anna" still gives "Anna". An empty name, or one of hyphens
    // alone, leaves no pieces, and first() must not be called on an empty list.
    const QStringList pieces = name.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    QString first = pieces.isEmpty() ? QStringLiteral("ElevenLabs") : pieces.first();
    // Blanks at both ends go, line breaks stay.
    const auto blank = [](QChar c) { return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r'); };
    while (!first.isEmpty() && blank(first.front()))
        first.remove(0, 1);
    while (!first.isEmpty() && blank(first.back()))
        first.chop(1);
    return first;
}

QString ReviewState::action(bool hasMic, bool wantsDub, bool canSpeak, bool needsSignIn, PlannerSource source)
{
    // A missing voice is named before a missing sign-in, but it matters just for a recording with
    // a microphone that wants a dub.
    if (hasMic && wantsDub && !canSpeak)
        return QStringLiteral("Choose voice");
    if (needsSignIn)
        return QStringLiteral("Sign in to write");
    if (source != PlannerSource::builtIn)
        return QStringLiteral("Make AI video");
    return QStringLiteral("Choose AI provider");
}

QString ReviewState::disclosure(const Disclosure& f)
{
    QString text;
    if (f.framesAllowed) {
        // With a microphone the wish for a dub decides alone. Without one, a voice must be both
        // usable and switched on: canSpeak without autoVoice reads as audio staying here.
        const bool newVoice = f.hasMic ? f.wantsDub : f.canSpeak && f.autoVoice;
        text = QStringLiteral("Sends notes and 3 uncropped frames per scene to ") + PlannerNames::title(f.source)
            + QLatin1Char('.')
            + (newVoice ? QStringLiteral(" New voice uses ElevenLabs credits.")
                        : QStringLiteral(" Audio stays on this Mac."));
    } else if (f.hasMic && f.wantsDub) {
        text = QStringLiteral("AI rewrites these notes for your video. The new voice uses ElevenLabs credits. Your "
                              "original stays in the project.");
    } else if (f.hasMic) {
        text = QStringLiteral("AI writes captions from the text above. The video keeps your original voice.");
    } else if (f.canSpeak && f.autoVoice) {
        text = QStringLiteral("Only notes go to AI. The video stays on this Mac. Narration uses ElevenLabs credits.");
    } else {
        text = QStringLiteral(
            "Only notes go to AI. The video stays on this Mac. You’ll get captions and a script without audio.");
    }
    return Wording::adapt(text);
}

ReviewState::Footer ReviewState::footer(bool transcribing, bool needsSpeechChoice, bool revisionActive)
{
    if (transcribing)
        return Footer::transcribing;
    if (needsSpeechChoice)
        return Footer::speechChoice;
    if (revisionActive)
        return Footer::progress;
    return Footer::ready;
}

QString ReviewState::progressText(bool directingShots, const std::optional<QString>& progressLabel,
    const std::optional<MusicOperation>& music, const VoiceState& voice)
{
    if (directingShots)
        return progressLabel.value_or(QStringLiteral("Directing scenes…"));
    // An empty optional equals no operation, so without music work both tests fail and the voice
    // state decides.
    if (music == MusicOperation::importing)
        return QStringLiteral("Importing audio…");
    if (music == MusicOperation::composing)
        return QStringLiteral("Composing music…");
    if (voice.kind == VoiceState::Kind::generating) {
        if (voice.total == 1)
            return QStringLiteral("Recording narration…");
        if (voice.total == 0)
            return QStringLiteral("Tightening…");
        // done counts finished parts, so the one under way is done + 1: with 0 of 3 done the text
        // reads "Recording part 1 of 3".
        return QStringLiteral("Recording part ") + QString::number(voice.done + 1) + QStringLiteral(" of ")
            + QString::number(voice.total);
    }
    return QStringLiteral("Writing your script…");
}

QString ReviewState::transcriptionText(const TranscriptionChoice& running)
{
    return std::holds_alternative<TranscriptionChoice::Scribe>(running.value)
        ? QStringLiteral("Transcribing with Scribe…")
        : QStringLiteral("Transcribing on this computer…");
}

QString ReviewState::languageText(VideoLanguage language)
{
    return language == VideoLanguage::match ? QStringLiteral("Match notes") : languageName(language);
}

} // namespace kestrava
