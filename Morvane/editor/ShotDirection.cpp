/*
 * Has a VisualDirector plan the shots of a recorded video and stores the result as the film's
 * direction. finishShots copies script, recording and settings, awaits the cut and applies it only
 * if the document still matches. A standalone pass goes through applyFilm and shows a notice,
 * while one inside an automatic run writes straight to the settings. A failure sets the director
 * issue and leaves the film as it was.
 */
#include "editor/VudovaModel.h"

#include "base/Cancelled.h"

namespace kestrava {

namespace {

// The style a direction starts from when the project has none in force.
FilmStyle defaultDirectedStyle()
{
    FilmStyle style;
    style.filmTemplate = FilmTemplate::orbit;
    style.openOnResult = false;
    style.intensity = 1;
    style.useBackdrop = true;
    style.enabled = true;
    return style;
}

QString directionFailure(const std::exception_ptr& error, bool cancelled)
{
    const QString stopped = QStringLiteral("Stopped directing. Your edit is intact.");
    if (cancelled)
        return stopped;
    // Rethrowing is how the type and message of a stored exception are read.
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return stopped;
    } catch (const std::exception& failure) {
        return QStringLiteral("Kept your edit. ") + QString::fromUtf8(failure.what());
    }
    return stopped;
}

} // namespace

QCoro::Task<void> VudovaModel::finishShots(VisualDirector director, bool standalone, std::stop_token token)
{
    Steps steps(*this);
    setDirectingShots(true);
    setDirectorIssue(std::nullopt);
    if (document_.recording && !token.stop_requested()) {
        // Inside an automatic run, this source needs a ticket; without one the pass is skipped and
        // the issue says why.
        if (!standalone && director.config.source == PlannerSource::kestrava && !director.ticket) {
            setDirectorIssue(QStringLiteral("Your video is ready. This script didn’t include a visual pass."));
        } else {
            // These copies are both the director's input and the measure for changes made during
            // the wait.
            const DemoScript script = document_.script;
            const Recording recording = *document_.recording;
            const VudovaSettings settings = document_.settings;
            FilmStyle style = activeFilm().value_or(defaultDirectedStyle());
            setProgressLabel(QStringLiteral("Directing %1 scenes…").arg(script.steps.size()));
            const std::optional<MusicTrack> music = activeMusic();
            std::vector<double> accents = music ? music->accents(duration()) : std::vector<double>{};
            // Whoever hands a director over has the user's leave to send it scene frames.
            FilmChoice consent;
            consent.frameProvider = director.config.source;

            std::optional<DirectedCut> cut;
            std::exception_ptr error;
            try {
                cut = co_await steps(director.direct(
                    script, recording, style, settings.captionsEnabled, std::move(accents), consent, token));
            } catch (...) {
                error = std::current_exception();
            }
            // Of the settings only the film is compared, so switching captions meanwhile does not
            // reject the cut.
            const bool changed = document_.script != script || document_.recording != recording
                || document_.settings.film != settings.film;
            if (error || changed || token.stop_requested()) {
                // Without an exception the cause is a stop or a changed document. Both are passed
                // as cancelled, which keeps a null pointer away from rethrow_exception.
                setDirectorIssue(directionFailure(error, token.stop_requested() || !error));
            } else {
                // Counted before the cut is moved into the style on the next line.
                const std::size_t shots = cut->shots.size();
                style.direction = std::move(*cut);
                if (standalone) {
                    applyFilm(style, QStringLiteral("Direct Scenes"), std::nullopt);
                    setRevisionNotice(QStringLiteral("Directed %1 scenes").arg(shots));
                } else {
                    editSettings([&](VudovaSettings& now) { now.film = std::move(style); });
                }
            }
        }
    }
    // Reached on success, skip and failure alike, because an exception from the director is stored
    // above.
    setDirectingShots(false);
    setProgressLabel(std::nullopt);
}

} // namespace kestrava
