#pragma once

#include "export/MovieJob.h"
#include "export/MovieWriter.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <stop_token>

namespace kestrava {

// Writes finished movies: MP4 (H.264 picture and, when there is sound, an AAC track) or an animated GIF.
class Exporter {
public:
    using Progress = MovieWriter::Progress;

    Exporter() = delete;

    // Writes `job` to `to`: nothing appears there, and an earlier file stays, unless the whole movie was
    // written. `progress` gets the fraction done from a worker thread. Throws ExportError, MediaError,
    // Cancelled.
    static void write(const MovieJob& job, const QString& to, const Progress& progress, const std::stop_token& token);
    // write() on a worker thread.
    static QCoro::Task<void> writing(MovieJob job, QString to, Progress progress, std::stop_token token);
};

} // namespace kestrava
