/*
 * Stores a film style, or none, as one undoable edit and drops the cut rendered before it.
 */
#include "editor/VudovaModel.h"

namespace kestrava {

void VudovaModel::applyFilm(
    const std::optional<FilmStyle>& style, const QString& action, const std::optional<QString>& group)
{
    const Batch batch(*this);
    pause();
    // Runs before the setters below, since the undo step has to hold the old draft and settings.
    remember(action, group);
    run_.renderTask.cancel();
    setRenderingCut(false);
    setDraft(std::nullopt);
    setExportState(ExportState::idle());
    editSettings([&](VudovaSettings& settings) { settings.film = style; });
    if (style && walkthrough_.walkthroughNotes)
        walkthrough_.walkthroughNotes->setFilm(FilmChoice::of(*style));
    if (document_.recording)
        setMode(Mode::review);
}

} // namespace kestrava
