/*
 * Writes the movie to a chosen file, either by copying a first cut that already fits or by
 * rendering the scene again. exportTo collects what it needs from the document up front, then a
 * task creates an export folder, fills it and places the result at the destination. The export
 * state goes from exporting to done, to failed, or back to idle after a cancel. file_.exportFolder
 * is set only between the folder's creation and the end of the task.
 */
#include "editor/VudovaModel.h"

#include "base/Cancelled.h"
#include "base/MainThread.h"
#include "base/Worker.h"
#include "export/ExportFolder.h"
#include "export/Exporter.h"

#include <memory>

namespace kestrava {

namespace {

using Format = ExportSettings::Format;

// The settings of the first cut, which a quick export always uses.
ExportSettings quickSettings()
{
    // exportTo tests for the same mp4, 1080 and 30, so these values must change together.
    return ExportSettings{ExportSettings::Preset::x, Format::mp4, 1080, 30};
}

// The copy of a first cut a job reads, kept alive while it is read.
struct CutCopy {
    QString path;
    Scratch::Media media;
};

} // namespace

void VudovaModel::exportTo(const QUrl& destination, bool quick)
{
    const Batch batch(*this);
    if (!document_.recording || !canExport() || file_.exportState.kind == ExportState::Kind::exporting)
        return;
    pause();
    const ExportSettings settings = quick ? quickSettings() : document_.exportSettings;
    std::optional<CutCopy> cut;
    const bool cutSettings = settings.format == Format::mp4 && settings.shortSide == 1080 && settings.fps == 30;
    // A normal export set to mp4, 1080 and 30 copies the first cut, while one at 60 fps renders. A
    // quick export copies whenever a cut exists and renders with quickSettings otherwise. Holding
    // the media keeps the file there during the copy.
    if (const std::optional<QUrl> url = firstCutURL(); url && (quick || cutSettings))
        cut = CutCopy{url->toLocalFile(), run_.draft->media};
    if (run_.renderingCut) {
        run_.renderTask.cancel();
        setRenderingCut(false);
    }
    ExportRequest request;
    request.recording = *document_.recording;
    request.scene = scene(QSizeF(settings.estimatedFrame(document_.script.aspectRatio)));
    request.settings = settings;
    request.voice = voiceCues();
    request.music = activeMusic();
    setEditingStepID(std::nullopt);
    setExportState(ExportState::exporting(0));
    // Everything is captured by value, since the document can be edited while the task runs.
    file_.exportTask.start([this, path = destination.toLocalFile(), url = destination, cut = std::move(cut),
                               request = std::move(request), script = document_.script](
                               std::stop_token token) mutable -> QCoro::Task<void> {
        Steps steps(*this);
        // Both values are read here because request is moved into the exporter further down.
        const bool marked = request.scene->showWatermark();
        const Format format = request.settings.format;
        try {
            auto make = [path, format](std::stop_token) { return std::make_shared<ExportFolder>(path, format); };
            const std::shared_ptr<ExportFolder> folder = co_await steps(onWorker(token, std::move(make)));
            file_.exportFolder = folder->path();
            if (cut) {
                auto copy = [folder, from = cut->path](std::stop_token stop) { folder->copy(from, stop); };
                co_await steps(onWorker(token, std::move(copy)));
            } else {
                Exporter::Progress progress = [model = QPointer<VudovaModel>(this)](double fraction) {
                    // Progress is passed on to the main thread and can arrive late: the model may
                    // be gone, or the export already ended, and then the fraction must not bring
                    // the exporting state back.
                    postToMainThread([model, fraction] {
                        if (model && model->exportState().kind == ExportState::Kind::exporting)
                            model->setExportState(ExportState::exporting(fraction));
                    });
                };
                co_await steps(Exporter::exporting(std::move(request), folder->movie(), std::move(progress), token));
            }
            // The last check before the file is placed: a cancel noticed here leaves the
            // destination as it was.
            throwIfCancelled(token);
            auto place = [folder](std::stop_token) { folder->place(); };
            co_await steps(onWorker(token, std::move(place)));
            file_.exportFolder.reset();
        } catch (const Cancelled&) {
            file_.exportFolder.reset();
            setExportState(ExportState::idle());
            co_return;
        } catch (const std::exception& error) {
            file_.exportFolder.reset();
            setExportState(ExportState::failed(QString::fromUtf8(error.what())));
            co_return;
        }
        saved(url, script, marked, format);
    });
}

void VudovaModel::cancelExport()
{
    const Batch batch(*this);
    // The state is not touched here; the task sets it to idle when it catches Cancelled.
    file_.exportTask.cancel();
}

void VudovaModel::saved(const QUrl& file, const DemoScript&, bool marked, ExportSettings::Format format)
{
    const Batch batch(*this);
    // Two exports to the same file give equal done states, so a new ID tells one save from the
    // next.
    setSaveID(QUuid::createUuid());
    setSavedFormat(format);
    setSavedMarked(marked);
    setExportState(ExportState::done(file));
}

} // namespace kestrava
