#pragma once

#include <QString>

namespace kestrava {

// Where an export is written: a hidden temporary file in the destination's own folder, moved over the
// destination only when the movie is complete. Dropped before, it removes the temporary file and leaves any
// earlier file at the destination as it was.
class ExportDestination {
public:
    // Throws ExportError (cannotStart) when the destination's folder is missing or cannot be written, or
    // when a folder stands at the destination.
    static void check(const QString& destination);

    // Checks the destination first.
    ExportDestination(const QString& destination, const QString& extension);
    ~ExportDestination();
    ExportDestination(const ExportDestination&) = delete;
    ExportDestination& operator=(const ExportDestination&) = delete;

    // Not yet existing; the writer creates it.
    const QString& temporary() const { return temporary_; }

    // Renames the temporary file over the destination in one step and flushes the folder.
    // Throws ExportError (encoder).
    void place();

private:
    QString destination_;
    QString temporary_;
    bool placed_ = false;
};

} // namespace kestrava
