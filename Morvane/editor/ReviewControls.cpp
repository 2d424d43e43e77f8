/*
 * Opens, hides and settles the walkthrough review of a captured script. The review is built from
 * the document on first opening and reused afterwards, because hiding only clears its visible
 * flag. Settling turns the review's film choice into a template and then hides it.
 */
#include "editor/VudovaModel.h"

namespace kestrava {

void VudovaModel::reviewWalkthrough()
{
    const Batch batch(*this);
    if (scriptLocked() || !document_.script.capture)
        return;
    if (walkthrough_.showsWalkthroughNotes) {
        hideWalkthroughReview();
        return;
    }
    setFocusMode(false);
    closeTools();
    pause();
    if (!walkthrough_.walkthroughNotes) {
        auto review = std::make_shared<WalkthroughReview>(*document_.script.capture, std::vector<WalkthroughCue>{},
            document_.language);
        review->setDescription(document_.prompt);
        if (const auto& style = document_.settings.film)
            review->setFilm(FilmChoice::of(*style));
        review->sync(document_.script);
        review->syncSpeech(document_.recording, document_.script);
        // With the microphone in use, a dub is wanted only while there are no current voice clips.
        review->setWantsDub(voice_.autoVoice && voice_.hasVoiceKey && (!usingMic() || currentVoice().empty()));
        setWalkthroughNotes(std::move(review));
    }
    setShowsWalkthroughNotes(true);
}

void VudovaModel::hideWalkthroughReview()
{
    const Batch batch(*this);
    // The review stays open as long as a revision is running.
    if (ai_.revisionActive)
        return;
    stopTranscription();
    setShowsWalkthroughNotes(false);
}

void VudovaModel::keepWalkthroughLocal()
{
    const Batch batch(*this);
    const auto& review = walkthrough_.walkthroughNotes;
    if (!walkthrough_.showsWalkthroughNotes || !review || scriptLocked())
        return;
    const FilmChoice& film = review->film();
    FilmTemplate chosen;
    if (film.filmTemplate) {
        chosen = *film.filmTemplate;
    } else {
        // With no template picked, one is suggested from the goal, the steps and whether the
        // recording has a microphone.
        FilmChoice open;
        open.goal = film.goal;
        open.disabled = film.disabled;
        open.frameProvider = film.frameProvider;
        chosen = open.suggestion(document_.script.steps, document_.recording && document_.recording->microphone);
    }
    // A disabled film passes no template, whatever was chosen above.
    chooseTemplate(film.disabled ? std::nullopt : std::optional(chosen));
    hideWalkthroughReview();
}

} // namespace kestrava
