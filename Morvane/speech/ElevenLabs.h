#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace kestrava {

// Where the ElevenLabs service is reached. The address defaults to the real service and is
// replaced by KESTRAVA_ELEVENLABS_URL (https, or plain http on a loopback address only).
struct ElevenLabs {
    static constexpr const char* defaultOrigin = "https://api.elevenlabs.io";

    // The origin without a trailing slash.
    static QString origin();

    // The origin followed by `pathAndQuery`, which must already be percent-encoded.
    static QUrl url(const QString& pathAndQuery);

    // `text` percent-encoded as exactly one path segment; none for "", "." and "..".
    static std::optional<QString> pathSegment(const QString& text);

    // `text` percent-encoded as a query value.
    static QString queryValue(const QString& text);
};

} // namespace kestrava
