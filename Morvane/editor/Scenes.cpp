#include "editor/VudovaModel.h"

namespace kestrava {

std::shared_ptr<const VudovaScene> VudovaModel::scene(QSizeF canvas) const
{
    return std::make_shared<const VudovaScene>(document_.script, document_.settings, document_.recording,
        document_.regions, canvas, document_.settings.watermark, page_.liveEvents, musicAccents());
}

std::vector<double> VudovaModel::musicAccents() const
{
    const std::optional<FilmStyle> film = activeFilm();
    if (!film || !film->direction || !film->direction->enabled)
        return {};
    const std::optional<MusicTrack> music = activeMusic();
    return music ? music->accents(duration()) : std::vector<double>{};
}

} // namespace kestrava
