/*
 * Builds a scene for a given canvas from the present document, and finds the title a step is shown
 * under. The plain scene uses the recording in either mode, while the stage scene leaves it out in
 * live mode and may hold the camera or bare the frame. Both take their accents from the active
 * music.
 */
#include "editor/VudovaModel.h"

#include "capture/WalkthroughReview.h"

#include <algorithm>

namespace kestrava {

std::shared_ptr<const VudovaScene> VudovaModel::scene(QSizeF canvas) const
{
    return std::make_shared<const VudovaScene>(document_.script, document_.settings, document_.recording,
        document_.regions, canvas, document_.settings.watermark, page_.liveEvents, musicAccents());
}

std::shared_ptr<const VudovaScene> VudovaModel::stageScene(QSizeF canvas) const
{
    const bool live = playback_.mode == Mode::live;
    auto stage = std::make_shared<VudovaScene>(document_.script, document_.settings,
        live ? std::nullopt : document_.recording, document_.regions, canvas, document_.settings.watermark,
        page_.liveEvents, musicAccents());
    // The camera is held only while the live stage is at rest, with neither a run nor playback
    // going.
    if (live && !isRunning() && !playback_.isPlaying)
        stage->holdCamera();
    if (editingFrame())
        stage->bareFrame();
    return stage;
}

std::vector<double> VudovaModel::musicAccents() const
{
    const std::optional<FilmStyle> film = activeFilm();
    // Accents count only for a film whose direction is enabled; otherwise the list is empty.
    if (!film || !film->direction || !film->direction->enabled)
        return {};
    const std::optional<MusicTrack> music = activeMusic();
    return music ? music->accents(duration()) : std::vector<double>{};
}

QString VudovaModel::sceneTitle(const DemoStep& step) const
{
    // A caption comes first. A captured step then tries its label in the review, and last a
    // number.
    if (step.caption && !step.caption->isEmpty())
        return *step.caption;
    if (!document_.script.capture)
        return step.sceneTitle();
    if (const auto& review = walkthrough_.walkthroughNotes) {
        const auto& cues = review->cues();
        const auto cue = std::find_if(cues.begin(), cues.end(), [&](const WalkthroughCue& candidate) { return candidate.id == step.id; });
        if (cue != cues.end() && !cue->label.isEmpty())
            return cue->label;
    }
    const std::optional<std::size_t> index = stepIndex(step.id);
    // Numbers start at 1, which also serves for a step not in the script.
    return QStringLiteral("Recorded scene %1").arg(index ? *index + 1 : 1);
}

} // namespace kestrava
