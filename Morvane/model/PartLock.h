#pragma once

#include <QString>

#include <functional>

namespace kestrava {

// A lock on the hidden part file or folder that a write fills beside its destination, held as long as the
// write lives. One that no lock holds was left by a write whose process ended: removeLeftovers() removes it.
class PartLock {
public:
    // Locks the file or folder just made at `path` (a link is not followed). Throws FileError when it cannot
    // be opened or locked, or is no longer the item at `path`.
    explicit PartLock(const QString& path);
    ~PartLock();
    PartLock(const PartLock&) = delete;
    PartLock& operator=(const PartLock&) = delete;

    // Removes the files and folders in `folder` that `isPart` takes by name, that belong to this user and
    // that no lock holds.
    static void removeLeftovers(const QString& folder, const std::function<bool(const QString&)>& isPart);
    // Removes the regular files in `folder` that `isPart` takes by name, that belong to this user and that no
    // process has open: the part files of writes that took no lock.
    static void removeUnopened(const QString& folder, const std::function<bool(const QString&)>& isPart);

private:
    int fd_ = -1;
};

} // namespace kestrava
