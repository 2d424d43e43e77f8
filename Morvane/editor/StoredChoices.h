#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace kestrava {

// The user's choices kept across launches in QSettings. An isolated session (a scripted snapshot
// run, a test) neither reads nor writes them. Main thread only.
class StoredChoices {
public:
    explicit StoredChoices(bool isolated);
    // Isolated as AppInfo says for this process.
    StoredChoices();

    bool isolated() const { return isolated_; }

    // None when isolated, when the key is missing or when the settings cannot be read.
    std::optional<QVariant> read(const QString& key) const;
    // Nothing is written when isolated or when the settings cannot be written.
    void write(const QString& key, const QVariant& value) const;

private:
    bool isolated_;
};

} // namespace kestrava
