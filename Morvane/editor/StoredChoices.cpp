#include "editor/StoredChoices.h"

#include "base/AppInfo.h"

#include <QSettings>

namespace kestrava {

namespace {

QSettings settings()
{
    return QSettings(QStringLiteral("Kestrava"), QStringLiteral("Kestrava"));
}

} // namespace

StoredChoices::StoredChoices(bool isolated)
    : isolated_(isolated)
{
}

StoredChoices::StoredChoices()
    : StoredChoices(AppInfo::isolatedSession())
{
}

std::optional<QVariant> StoredChoices::read(const QString& key) const
{
    if (isolated_)
        return std::nullopt;
    const QSettings store = settings();
    if (store.status() != QSettings::NoError || !store.contains(key))
        return std::nullopt;
    return store.value(key);
}

void StoredChoices::write(const QString& key, const QVariant& value) const
{
    if (isolated_)
        return;
    QSettings store = settings();
    if (store.status() != QSettings::NoError || !store.isWritable())
        return;
    store.setValue(key, value);
}

} // namespace kestrava
