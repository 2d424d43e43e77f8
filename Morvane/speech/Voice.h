#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace kestrava {

// One voice of the user's ElevenLabs account.
struct Voice {
    QString id;
    QString name; // the id when the service gives none
    QString category; // "custom" when the service gives none
    std::optional<QString> detail; // the "accent" label
    std::optional<QUrl> preview; // only an allowed sample address

    bool operator==(const Voice&) const = default;

    // The preview address when it is https on port 443 with no user, on the service's web
    // domain (or a subdomain) or the storage host that serves its samples; none otherwise.
    static std::optional<QUrl> sampleURL(const std::optional<QString>& text);
};

} // namespace kestrava
