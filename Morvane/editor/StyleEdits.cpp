#include "editor/VudovaModel.h"

namespace kestrava {

void VudovaModel::writeStyle(std::string_view field, VudovaSettings next)
{
    const Batch batch(*this);
    remember(QStringLiteral("Change Style"), QString::fromLatin1(field.data(), qsizetype(field.size())));
    setSettings(std::move(next));
    if (!document_.settings.zoomEnabled)
        setFramingRegionID(std::nullopt);
}

void VudovaModel::flipTrack(VudovaSettings next)
{
    const Batch batch(*this);
    const bool playing = playback_.isPlaying;
    if (playing)
        pause();
    remember(QStringLiteral("Toggle Track"));
    setSettings(std::move(next));
    if (playing)
        play();
}

void VudovaModel::backdrop(BackdropPreset preset)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    const std::optional<FilmStyle> film = activeFilm();
    if (preset == document_.script.backdropPreset && !(film && film->useBackdrop))
        return;
    remember(QStringLiteral("Change Backdrop"));
    if (document_.settings.film) {
        VudovaSettings settings = document_.settings;
        settings.film->useBackdrop = false;
        setSettings(std::move(settings));
    }
    editScript([&](DemoScript& script) { script.backdropPreset = preset; });
}

void VudovaModel::previewBackdrop(BackdropPreset preset)
{
    const Batch batch(*this);
    DemoScript next = document_.script;
    next.backdropPreset = preset;
    setScript(std::move(next));
}

} // namespace kestrava
