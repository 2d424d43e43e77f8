#pragma once

#include "model/ExportSettings.h"
#include "model/PartLock.h"

#include <QString>

#include <optional>
#include <stop_token>

namespace kestrava {

// A private folder beside an export's destination, on the same file system, that holds the movie
// ("Kestrava.mp4" or "Kestrava.gif") until it is moved over the destination in one step. Dropped, it
// goes with everything in it, so a failed or cancelled export leaves the destination as it was. It is
// locked while it lives: the folders of exports whose process ended are removed by the next export there, and
// so are the hidden files that exports of earlier versions left there, once no process has them open.
class ExportFolder {
public:
    // Throws FileError when ExportDestination refuses the destination, or the folder cannot be made.
    ExportFolder(const QString& destination, ExportSettings::Format format);
    ~ExportFolder();
    ExportFolder(const ExportFolder&) = delete;
    ExportFolder& operator=(const ExportFolder&) = delete;

    const QString& path() const { return path_; }
    const QString& movie() const { return movie_; }

    // Copies `file` to movie() by the kernel, a few megabytes at a time, without reading it into memory,
    // and flushes it to disk. Throws FileError, Cancelled.
    void copy(const QString& file, const std::stop_token& token) const;

    // Moves movie() over the destination (replacing a file there, unless ExportDestination now refuses it)
    // and flushes the destination's folder. Throws FileError.
    void place();

    // Removes a folder that an export left when the process ended in the middle of it.
    static void remove(const QString& path);

private:
    QString destination_;
    QString path_;
    QString movie_;
    std::optional<PartLock> lock_;
};

} // namespace kestrava
