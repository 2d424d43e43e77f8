/*
 * Keeps the recent list as one list of path strings under a single settings key, rewritten whole
 * by each successful add. Reading filters the stored paths without writing the result back, so a
 * file that is missing for a while can show up again until the next add drops it.
 */
#include "model/RecentDocuments.h"

#include <QFileInfo>

namespace kestrava {

namespace {

const QString key = QStringLiteral("documents.recent");

} // namespace

RecentDocuments::RecentDocuments(QSettings& settings)
    : settings_(settings)
{
}

QStringList RecentDocuments::stored() const
{
    return settings_.value(key).toStringList();
}

void RecentDocuments::add(const QUrl& file)
{
    if (!file.isLocalFile())
        return;
    // Entries are compared as absolute path text; symbolic links are not resolved, so two routes
    // to one file count as two entries.
    const QString path = QFileInfo(file.toLocalFile()).absoluteFilePath();
    QStringList list{path};
    for (const QString& earlier : stored()) {
        if (list.size() == limit)
            break;
        if (earlier != path && QFileInfo::exists(earlier))
            list << earlier;
    }
    settings_.setValue(key, list);
}

std::vector<QUrl> RecentDocuments::files() const
{
    std::vector<QUrl> result;
    for (const QString& path : stored()) {
        const QFileInfo info(path);
        if (info.suffix() == QLatin1String("kestrava") && info.isFile())
            result.push_back(QUrl::fromLocalFile(path));
    }
    return result;
}

} // namespace kestrava
