#pragma once

#include "model/AIModel.h"
#include "model/FilmChoice.h"
#include "model/PlannerSource.h"
#include "model/ProjectSetup.h"
#include "model/VideoIntent.h"
#include "speech/Voice.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrava {

// The texts and rules of the video creator form, from what the model holds at the time they are read.
struct CreatorText {
    // What the form reads of the model.
    struct Facts {
        PlannerSource source = PlannerSource::builtIn;
        bool needsSignIn = false;
        bool hasVoiceKey = false;
        QString voiceID;
        QString voiceModel;
        bool autoVoice = false;
        // The model's own line on who writes the script, used outside AI mode.
        QString creationHint;
    };

    // The start of both hosts: a website setup, landscape on cobalt, the launch goal and nothing chosen yet.
    static ProjectSetup freshSetup();
    // The same values opening the built-in sample.
    static ProjectSetup sampleSetup();

    // An AI provider will write the script.
    static bool aiMode(const Facts& facts);
    // A key, a voice and a speech model are all there.
    static bool canSpeak(const Facts& facts);
    // What leaves the computer when the video is made.
    static QString disclosure(const Facts& facts, const FilmChoice& film, bool music);
    // The text of the voice button.
    static QString speaker(const Facts& facts, const std::vector<Voice>& voices);
    // The provider's name in the director row.
    static QString providerText(const Facts& facts);
    // The name of the hosted model `id` among `offered` (the account's list) or, without one, the hosted presets.
    static QString hostedModelName(const QString& id, const std::optional<std::vector<AIModel>>& offered);
    // The film choice that follows a new intent when no template was picked by hand.
    static FilmChoice filmFor(VideoIntent intent, const FilmChoice& previous);
    // What the record button hands to the walkthrough.
    static FilmChoice walkthroughFilm(const ProjectSetup& setup);
};

} // namespace kestrava
