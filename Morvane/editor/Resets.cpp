/*
 * Puts parts of the editor back to a fresh state: it reloads the script's page, drops the
 * walkthrough review, or swaps the music together with its brief and issue.
 */
#include "editor/VudovaModel.h"

#include "base/Cancelled.h"

namespace kestrava {

void VudovaModel::loadProjectWebsite()
{
    const Batch batch(*this);
    if (scriptLocked() || document_.script.capture)
        return;
    setNeedsPageLoad(false);
    const QUrl url = document_.script.url;
    // The task holds its own copy of the address, so a later script edit does not change what it
    // loads.
    launch_.previewTask.start([engine = &engine(), url](std::stop_token token) -> QCoro::Task<void> {
        try {
            co_await engine->load(url, token);
        } catch (const Cancelled&) {
            // Cancellation is passed on to the task, while other standard exceptions end in the
            // handler below.
            throw;
        } catch (const std::exception&) {
            // The failure shows through the load state.
        }
    });
}

void VudovaModel::clearWalkthroughReview()
{
    const Batch batch(*this);
    stopTranscription();
    walkthrough_.recognition.cancel();
    setShowsWalkthroughNotes(false);
    setWalkthroughNotes(nullptr);
}

void VudovaModel::setMusic(const std::optional<MusicTrack>& track)
{
    const Batch batch(*this);
    playback_.previewAudio.reset();
    setMusicTrack(track);
    setMusicBrief(track && track->info.brief ? *track->info.brief : MusicBrief{});
    setMusicIssue(std::nullopt);
}

} // namespace kestrava
