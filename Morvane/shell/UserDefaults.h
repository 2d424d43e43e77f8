#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace kestrava {

// The stored choices the windows read and write: the program's settings store (the one the editor keeps its
// choices in), or an INI file of its own. A read-only store writes nothing. Main thread only.
class UserDefaults {
public:
    enum class Access { readWrite, readOnly };

    // The program's store, read-only in an isolated session.
    static UserDefaults standard();
    // The INI file at `path`.
    UserDefaults(QString path, Access access);

    std::optional<QVariant> value(const QString& key) const;
    // What the program stored as a Boolean under `key`. The settings files keep text, so the "true" and
    // "false" a Boolean is written as read back as that Boolean; none when nothing or anything else is stored.
    std::optional<bool> boolean(const QString& key) const;
    void setBoolean(const QString& key, bool value) const;

private:
    UserDefaults(std::optional<QString> path, Access access);

    // None: the program's store.
    std::optional<QString> path_;
    Access access_;
};

} // namespace kestrava
