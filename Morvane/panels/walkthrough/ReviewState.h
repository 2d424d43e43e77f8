#pragma once

#include "capture/TranscriptionChoice.h"
#include "editor/EditorVoice.h"
#include "editor/ModelStates.h"
#include "model/PlannerSource.h"
#include "model/VideoLanguage.h"

#include <QString>

#include <optional>

namespace kestrava {

// What the review sidebar of a walkthrough take shows for the model's and the review's state: titles, texts and
// which of its footer's states shows, in the words the user reads.
struct ReviewState {
    // The voice button's title: the chosen voice's first name, or what is missing.
    static QString voiceTitle(bool hasVoiceKey, const QString& voiceID, const Voices& voices);
    // The write button's title.
    static QString action(bool hasMic, bool wantsDub, bool canSpeak, bool needsSignIn, PlannerSource source);

    // What the write sends and what the video sounds like.
    struct Disclosure {
        bool framesAllowed = false;
        PlannerSource source = PlannerSource::builtIn;
        bool hasMic = false;
        bool wantsDub = false;
        bool canSpeak = false;
        bool autoVoice = false;
    };
    static QString disclosure(const Disclosure& facts);

    // The one state of the footer that shows.
    enum class Footer { transcribing, speechChoice, progress, ready };
    static Footer footer(bool transcribing, bool needsSpeechChoice, bool revisionActive);
    // The progress row's text while AI writes.
    static QString progressText(bool directingShots, const std::optional<QString>& progressLabel,
        const std::optional<MusicOperation>& music, const VoiceState& voice);
    static QString transcriptionText(const TranscriptionChoice& running);

    static QString languageText(VideoLanguage language);
};

} // namespace kestrava
