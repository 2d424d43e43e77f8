#include "editor/VudovaModel.h"

#include "model/FilmTemplate.h"

namespace kestrava {

void VudovaModel::applyFilm(
    const std::optional<FilmStyle>& style, const QString& action, const std::optional<QString>& group)
{
    pause();
    remember(action, group);
    run_.renderTask.cancel();
    setRenderingCut(false);
    setDraft(std::nullopt);
    setExportState(ExportState::idle());
    editSettings([&](VudovaSettings& settings) { settings.film = style; });
    if (style && walkthrough_.walkthroughNotes) {
        FilmChoice choice;
        choice.goal = templateGoal(style->filmTemplate);
        choice.filmTemplate = style->filmTemplate;
        choice.disabled = !style->enabled;
        walkthrough_.walkthroughNotes->setFilm(choice);
    }
    if (document_.recording)
        setMode(Mode::review);
}

} // namespace kestrava
