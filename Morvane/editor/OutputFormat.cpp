/*
 * Changes the shape and export settings of the movie and offers the first cut as a quick export.
 * Aspect ratio and preset are tied both ways: a new shape can move the preset, and a preset with a
 * fixed shape changes the script. saveFirstCut asks for a destination in a task and hands it to
 * exportTo.
 */
#include "base/Cancelled.h"
#include "editor/VudovaModel.h"

namespace kestrava {

namespace {

using Preset = ExportSettings::Preset;

} // namespace

void VudovaModel::setAspectRatio(AspectRatio aspect)
{
    const Batch batch(*this);
    if (scriptLocked() || document_.script.aspectRatio == aspect)
        return;
    remember(QStringLiteral("Change Format"));
    editScript([&](DemoScript& script) { script.aspectRatio = aspect; });
    const Preset preset = document_.exportSettings.preset;
    // Only these two presets stand for a shape; master4K and custom fit any and stay as they are.
    if (preset == Preset::x || preset == Preset::reels)
        editExportSettings([&](ExportSettings& settings) { settings.preset = ExportSettings::presetFor(aspect); });
}

void VudovaModel::applyPreset(ExportSettings::Preset preset)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    remember(QStringLiteral("Change Export Preset"));
    ExportSettings settings = document_.exportSettings;
    settings.preset = preset;
    // Stays empty for master4K and custom, which leave the script's shape alone.
    std::optional<AspectRatio> shape;
    switch (preset) {
    case Preset::x:
        shape = AspectRatio::landscape;
        break;
    case Preset::reels:
        shape = AspectRatio::portrait;
        break;
    case Preset::master4K:
    case Preset::custom:
        break;
    }
    // Custom keeps the current format, size and rate, so choosing it changes the preset alone.
    if (preset != Preset::custom) {
        settings.format = ExportSettings::Format::mp4;
        settings.shortSide = preset == Preset::master4K ? 2160 : 1080;
        settings.fps = 60;
    }
    setExportSettings(settings);
    if (shape && document_.script.aspectRatio != *shape)
        editScript([&](DemoScript& script) { script.aspectRatio = *shape; });
}

void VudovaModel::customizeExport(const std::function<void(ExportSettings&)>& change)
{
    remember(QStringLiteral("Change Export Settings"));
    ExportSettings settings = document_.exportSettings;
    change(settings);
    // Set after the callback, so the result is custom even if the callback picked a preset itself.
    settings.preset = Preset::custom;
    setExportSettings(settings);
}

void VudovaModel::saveFirstCut()
{
    const Batch batch(*this);
    if (!firstCutURL() || !canExport() || !dialogs())
        return;
    pause();
    file_.dialogTask.start([this](std::stop_token token) -> QCoro::Task<void> {
        Steps steps(*this);
        const std::shared_ptr<FileDialogs> panels = services_.dialogs;
        // g++ 12 cannot keep a braced list alive across co_await: the filters are named first.
        const QStringList filters{QString::fromUtf8("MPEG-4 movie (*.mp4)")};
        const std::optional<QString> chosen = co_await steps(panels->chooseDestination(
            QString::fromUtf8("Quick Export MP4"), title() + QString::fromUtf8(".mp4"), filters));
        // The dialog may have been answered after a cancel; nothing is exported then.
        throwIfCancelled(token);
        if (!chosen)
            co_return;
        exportTo(QUrl::fromLocalFile(*chosen), true);
        setShowExport(true);
    });
}

} // namespace kestrava
