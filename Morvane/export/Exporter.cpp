#include "export/Exporter.h"

#include "base/Worker.h"
#include "export/AudioProgram.h"
#include "export/ExportDestination.h"

namespace kestrava {

namespace {

AudioProgram programOf(const ExportRequest& request)
{
    const VudovaSettings& look = request.scene->settings();
    AudioProgram program;
    program.duration = request.recording.duration;
    if (look.voiceEnabled && look.useMicrophone && request.recording.microphone)
        program.mic = request.recording;
    if (look.voiceEnabled && !program.mic)
        program.cues = request.voice;
    if (request.music && request.music->info.enabled && request.music->info.volume > 0)
        program.music = request.music;
    return program;
}

} // namespace

void Exporter::exportMovie(
    const ExportRequest& request, const QString& to, const Progress& progress, const std::stop_token& token)
{
    throwIfCancelled(token);
    MovieJob job;
    job.duration = request.recording.duration;
    job.scene = request.scene;
    job.settings = request.settings;
    FramePlan::of(job);
    ExportDestination destination(to, request.settings.format);

    // The sound track is mixed and encoded while the picture is drawn.
    const AudioProgram program = programOf(request);
    if (request.settings.format == ExportSettings::Format::mp4 && program.hasAudio())
        job.renderSound = [program](const QString& destination, const std::stop_token& stop) {
            return program.exportTo(destination, stop);
        };
    job.picture = request.recording.pictureAsset();
    MovieWriter::encode(job, destination.temporary(), progress, token);
    throwIfCancelled(token);
    destination.place();
}

QCoro::Task<void> Exporter::exporting(ExportRequest request, QString to, Progress progress, std::stop_token token)
{
    auto work = [request = std::move(request), to = std::move(to), progress = std::move(progress)](
                    std::stop_token stop) { exportMovie(request, to, progress, stop); };
    co_await onWorker(token, std::move(work));
}

void Exporter::write(const MovieJob& job, const QString& to, const Progress& progress, const std::stop_token& token)
{
    throwIfCancelled(token);
    FramePlan::of(job);
    ExportDestination destination(to, job.settings.format);
    MovieWriter::encode(job, destination.temporary(), progress, token);
    throwIfCancelled(token);
    destination.place();
}

} // namespace kestrava
