/*
 * Keeps a list of local file paths under one key of the stored choices. Adding rewrites the whole
 * list, while reading filters it and writes nothing back.
 */
#include "editor/RecentDocuments.h"

#include <QFileInfo>

namespace kestrava {

namespace {

const QString key = QStringLiteral("documents.recent");

} // namespace

RecentDocuments::RecentDocuments(const StoredChoices& choices)
    : choices_(choices)
{
}

QStringList RecentDocuments::stored() const
{
    const std::optional<QVariant> value = choices_.read(key);
    return value ? value->toStringList() : QStringList{};
}

void RecentDocuments::add(const QUrl& file) const
{
    if (!file.isLocalFile())
        return;
    const QString path = QFileInfo(file.toLocalFile()).absoluteFilePath();
    QStringList list{path};
    for (const QString& earlier : stored()) {
        // The new path already counts towards the limit of 10, so at most nine earlier ones follow
        // it.
        if (list.size() == limit)
            break;
        if (earlier != path && QFileInfo::exists(earlier))
            list << earlier;
    }
    choices_.write(key, list);
}

std::vector<QUrl> RecentDocuments::files() const
{
    std::vector<QUrl> result;
    for (const QString& path : stored()) {
        const QFileInfo info(path);
        // The comparison is case-sensitive: "a.KESTRAVA" is left out here, though it stays in the
        // stored list.
        if (info.suffix() == QLatin1String("kestrava") && info.isFile())
            result.push_back(QUrl::fromLocalFile(path));
    }
    return result;
}

} // namespace kestrava
