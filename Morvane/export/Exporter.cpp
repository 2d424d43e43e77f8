#include "export/Exporter.h"

#include "base/Worker.h"
#include "export/ExportDestination.h"

namespace kestrava {

void Exporter::write(const MovieJob& job, const QString& to, const Progress& progress, const std::stop_token& token)
{
    throwIfCancelled(token);
    const bool gif = job.settings.format == ExportSettings::Format::gif;
    ExportDestination destination(to, gif ? QStringLiteral("gif") : QStringLiteral("mp4"));
    MovieWriter::encode(job, destination.temporary(), progress, token);
    throwIfCancelled(token);
    destination.place();
}

QCoro::Task<void> Exporter::writing(MovieJob job, QString to, Progress progress, std::stop_token token)
{
    auto work = [job = std::move(job), to = std::move(to), progress = std::move(progress)](
                    std::stop_token stop) { write(job, to, progress, stop); };
    co_await onWorker(token, std::move(work));
}

} // namespace kestrava
