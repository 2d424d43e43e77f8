#pragma once

#include <QSettings>
#include <QUrl>

#include <vector>

namespace kestrava {

// The project files opened or saved lately, newest first, kept in the program's settings.
class RecentDocuments {
public:
    static constexpr int limit = 10;

    explicit RecentDocuments(QSettings& settings);

    // Puts `file` first, once; files that no longer exist and those beyond the limit are dropped.
    void add(const QUrl& file);

    // The stored files that still exist and whose name ends exactly in ".kestrava", newest first.
    std::vector<QUrl> files() const;

private:
    QStringList stored() const;

    QSettings& settings_;
};

} // namespace kestrava
