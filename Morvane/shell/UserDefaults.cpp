/*
 * Reads and writes single settings through a QSettings object opened afresh for each call, on an
 * INI file or on the program's own store. A read gives none when the store reports an error or
 * lacks the key, and a write is dropped silently when access is read-only or the store isn't
 * writable.
 */
#include "shell/UserDefaults.h"

#include "base/AppInfo.h"

#include <QSettings>

#include <memory>

namespace kestrava {

namespace {

std::unique_ptr<QSettings> open(const std::optional<QString>& path)
{
    if (path)
        return std::make_unique<QSettings>(*path, QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Kestrava"), QStringLiteral("Kestrava"));
}

} // namespace

UserDefaults UserDefaults::standard()
{
    return UserDefaults(std::nullopt, AppInfo::isolatedSession() ? Access::readOnly : Access::readWrite);
}

UserDefaults::UserDefaults(QString path, Access access)
    : UserDefaults(std::optional(std::move(path)), access)
{
}

UserDefaults::UserDefaults(std::optional<QString> path, Access access)
    : path_(std::move(path))
    , access_(access)
{
}

std::optional<QVariant> UserDefaults::value(const QString& key) const
{
    const auto store = open(path_);
    if (store->status() != QSettings::NoError || !store->contains(key))
        return std::nullopt;
    return store->value(key);
}

std::optional<bool> UserDefaults::boolean(const QString& key) const
{
    const std::optional<QVariant> stored = value(key);
    if (!stored)
        return std::nullopt;
    if (stored->typeId() == QMetaType::Bool)
        return stored->toBool();
    // An INI file hands a Boolean back as text, so exactly "true" and "false" count; "1" or "TRUE"
    // gives none.
    if (stored->typeId() == QMetaType::QString && (stored->toString() == u"true" || stored->toString() == u"false"))
        return stored->toString() == u"true";
    return std::nullopt;
}

void UserDefaults::setBoolean(const QString& key, bool value) const
{
    if (access_ == Access::readOnly)
        return;
    // QSettings writes pending changes out when it is destroyed, so the value leaves with this
    // short-lived object.
    const auto store = open(path_);
    if (store->status() == QSettings::NoError && store->isWritable())
        store->setValue(key, value);
}

} // namespace kestrava
