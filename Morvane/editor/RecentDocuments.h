#pragma once

#include "editor/StoredChoices.h"

#include <QUrl>

#include <vector>

namespace kestrava {

// The project files opened or saved lately, newest first, kept with the stored choices (so an
// isolated session neither reads nor changes them).
class RecentDocuments {
public:
    static constexpr int limit = 10;

    explicit RecentDocuments(const StoredChoices& choices);

    // Puts `file` first, once; files that no longer exist and those beyond the limit are dropped.
    void add(const QUrl& file) const;

    // The stored files that still exist and whose name ends exactly in ".kestrava", newest first.
    std::vector<QUrl> files() const;

private:
    QStringList stored() const;

    const StoredChoices& choices_;
};

} // namespace kestrava
