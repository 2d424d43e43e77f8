#pragma once

#include "export/MovieJob.h"
#include "export/MovieWriter.h"
#include "model/ExportSettings.h"
#include "model/MusicTrack.h"
#include "model/Recording.h"
#include "render/VudovaScene.h"
#include "speech/VoiceTiming.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

// What one export is made of: the recording, the scene that draws its frames at the output size, the
// output choices, the placed voice lines and the music.
struct ExportRequest {
    Recording recording;
    std::shared_ptr<const VudovaScene> scene;
    ExportSettings settings;
    std::vector<VoiceCue> voice;
    std::optional<MusicTrack> music;
};

// Writes finished movies: MP4 (H.264 picture and, when the film has sound, an AAC track) or an animated GIF.
class Exporter {
public:
    using Progress = MovieWriter::Progress;

    Exporter() = delete;

    // Mixes the sound programme (the voice lines or, when the scene's settings ask for it, the recording's
    // microphone; enabled music with a volume) on a thread of its own while the frames are drawn and encoded, and
    // joins both into `to`.
    // Nothing appears there, and an earlier file stays, unless the whole movie was written. A GIF has no
    // sound. `progress` gets the fraction done from a worker thread. Throws ExportError, AudioMixError,
    // MusicIssue, MediaError, Cancelled.
    static void exportMovie(
        const ExportRequest& request, const QString& to, const Progress& progress, const std::stop_token& token);
    // exportMovie() on a worker thread.
    static QCoro::Task<void> exporting(ExportRequest request, QString to, Progress progress, std::stop_token token);

    // Writes a movie of prepared pictures and sound to `to`, replacing an earlier file only when complete.
    static void write(const MovieJob& job, const QString& to, const Progress& progress, const std::stop_token& token);
};

} // namespace kestrava
