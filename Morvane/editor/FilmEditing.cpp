/*
 * Changes the film style and derives the timeline and backdrop from it. The three editing methods
 * work on a copy, give up when the script is locked or no film change results, and hand the copy
 * to applyFilm, which records the undo step.
 */
#include "editor/VudovaModel.h"

#include "render/Backdrop.h"

#include <algorithm>

namespace kestrava {

void VudovaModel::chooseTemplate(const std::optional<FilmTemplate>& film)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    const std::optional<FilmStyle> active = activeFilm();
    if ((!active && !film) || (active && film && active->filmTemplate == *film))
        return;
    // Starts from the stored style rather than the active one, so a style that was switched off
    // keeps its other choices when a template is picked again.
    std::optional<FilmStyle> style = document_.settings.film;
    if (!film) {
        if (style)
            style->enabled = false;
    } else if (!style) {
        style = FilmStyle::madeFor(*film);
    } else {
        style->enabled = true;
        if (style->filmTemplate != *film) {
            // The directed shots were made for the old template.
            if (style->direction)
                style->direction->enabled = false;
            style->filmTemplate = *film;
            style->openOnResult = FilmStyle::opensOnResult(*film);
        }
    }
    applyFilm(style, QStringLiteral("Change Template"), std::nullopt);
}

void VudovaModel::editFilm(
    const QString& action, const std::optional<QString>& group, const std::function<void(FilmStyle&)>& change)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    std::optional<FilmStyle> edited = activeFilm();
    if (!edited)
        return;
    change(*edited);
    // Stops before applyFilm, so a rejected or empty change leaves no undo step and keeps the
    // rendered cut.
    if (!edited->valid() || edited == document_.settings.film)
        return;
    applyFilm(edited, action, group);
}

void VudovaModel::useResultFrame()
{
    const Batch batch(*this);
    const std::vector<double> starts = document_.script.startTimes();
    const double at = playback_.playhead;
    // Searches from the back for the last step starting at or before the playhead: with starts 0,
    // 4 and 9 and the playhead at 5, it finds 4.
    const auto under = std::find_if(starts.rbegin(), starts.rend(), [at](double start) { return start <= at; });
    if (under == starts.rend())
        return;
    std::optional<FilmStyle> edited = activeFilm();
    if (scriptLocked() || !edited)
        return;
    // Turns the reverse position into a forward index: for the 4 in 0, 4, 9 the distance to rend
    // is 2, so the index is 1.
    const std::size_t index = std::size_t(starts.rend() - under) - 1;
    const DemoStep& step = document_.script.steps[index];
    edited->hero = step.id;
    // Stored as a fraction of the step: 5 in a step that starts at 4 and lasts 4 gives 0.25. The
    // 0.01 floor avoids dividing by zero, and the clamp holds a playhead past the step's end at 1.
    edited->heroPosition = std::clamp((at - *under) / std::max(step.duration, 0.01), 0.0, 1.0);
    edited->openOnResult = true;
    if (edited->valid() && edited != document_.settings.film)
        applyFilm(edited, QStringLiteral("Set Result Frame"), std::nullopt);
}

std::optional<FilmTimeline> VudovaModel::filmTimeline() const
{
    const std::vector<InteractionEvent> none;
    const std::vector<InteractionEvent>& events = document_.recording ? document_.recording->events : none;
    return FilmTimeline::make(
        activeFilm(), document_.script, events, document_.settings.captionsEnabled, musicAccents());
}

BackdropPreset VudovaModel::effectiveBackdrop() const
{
    const std::optional<FilmStyle> film = activeFilm();
    return film && film->useBackdrop ? Backdrop::forTemplate(film->filmTemplate) : document_.script.backdropPreset;
}

} // namespace kestrava
