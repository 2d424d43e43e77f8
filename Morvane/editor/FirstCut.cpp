/*
 * Renders the recording to a scratch movie in the background and publishes it as the draft. The
 * document is copied into a FirstCut before the task starts, and the export request is filled at
 * the same moment, so later edits don't reach a running render. A cancelled run publishes neither
 * a draft nor a failure.
 */
#include "editor/VudovaModel.h"

#include "base/Cancelled.h"
#include "export/Exporter.h"

#include <QFile>

namespace kestrava {

namespace {

QSizeF firstCutCanvas(AspectRatio aspect)
{
    switch (aspect) {
    case AspectRatio::portrait:
        return {1080, 1920};
    case AspectRatio::square:
        return {1080, 1080};
    // Landscape shares the return after the switch, which also gives the function a result for a
    // value outside the listed cases.
    case AspectRatio::landscape:
        break;
    }
    return {1920, 1080};
}

} // namespace

void VudovaModel::renderFirstCut()
{
    const Batch batch(*this);
    if (!document_.recording)
        return;
    run_.renderTask.cancel();
    const QString path = Scratch::file(QStringLiteral("first-cut"), QStringLiteral("mp4"));
    FirstCut cut{QUrl::fromLocalFile(path), *document_.recording, document_.script, document_.settings,
        document_.regions, voiceCues(), activeMusic(), document_.settings.watermark, Scratch::Media(path)};

    ExportRequest request;
    request.recording = cut.recording;
    // The export's own scene, music accents included, so that a copied first cut equals a fresh export.
    request.scene = scene(firstCutCanvas(cut.script.aspectRatio));
    request.settings.preset = ExportSettings::Preset::x;
    request.settings.format = ExportSettings::Format::mp4;
    request.settings.shortSide = 1080;
    request.settings.fps = 30;
    request.voice = cut.voice;
    request.music = cut.music;

    setRenderingCut(true);
    run_.renderTask.start([this, cut = std::move(cut), request = std::move(request)](
                              std::stop_token token) -> QCoro::Task<void> {
        Steps steps(*this);
        const QString path = cut.url.toLocalFile();
        bool written = false;
        try {
            co_await steps(Exporter::exporting(request, path, [](double) {}, token));
            written = true;
        } catch (const std::exception&) {
            // Reported below unless cancelled.
        }
        // An export that finished although a stop was requested counts as cancelled, so its file
        // is removed like that of a failed one.
        if (written && !token.stop_requested()) {
            setDraft(cut);
        } else {
            QFile::remove(path);
            if (!token.stop_requested())
                setExportState(ExportState::failed(QStringLiteral("MP4 preview failed. Use Export to try again.")));
        }
        // A cancelled run leaves the flag alone, because the render that replaced it may already
        // have set it to true.
        if (!token.stop_requested())
            setRenderingCut(false);
    });
}

} // namespace kestrava
